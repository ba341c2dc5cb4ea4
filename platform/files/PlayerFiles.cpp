#include "platform/files/PlayerFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

// Set once at start-up, read by every save; the game runs on one thread.
std::string playerFolder;

std::string XdgDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.local/share";
}

// Makes the folder and each missing parent; true when it exists afterwards.
bool MakeFolders(const std::string& folder, mode_t mode) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), mode);
  }
  mkdir(folder.c_str(), mode);
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "/usr/share/games/merrowdale" -> "usr_share_games_merrowdale".
std::string FolderName(const std::string& gameFolder) {
  const std::size_t start = gameFolder.find_first_not_of('/');
  std::string name = start == std::string::npos ? "" : gameFolder.substr(start);
  while (!name.empty() && name.back() == '/') name.pop_back();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name.empty() ? "root" : name;
}

}  // namespace

bool FolderIsWritable(const std::string& hostFolder) {
  std::string probe = hostFolder + "/.halcyra-write-probe.XXXXXX";
  const int descriptor = mkstemp(probe.data());
  if (descriptor < 0) return false;
  close(descriptor);
  unlink(probe.c_str());
  return true;
}

std::string PerUserFolderFor(const std::string& gameFolder) {
  const std::string data = XdgDataFolder();
  if (data.empty()) return "";
  // The name must not depend on the folder the program was started from.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(gameFolder, error).lexically_normal();
  if (error) return "";
  const std::string folder = data + "/halcyra/" + FolderName(absolute.string());
  return MakeFolders(folder, 0700) ? folder : "";
}

std::string ChoosePlayerFolder(const std::string& gameFolder) {
  if (FolderIsWritable(gameFolder)) return gameFolder;
  const std::string own = PerUserFolderFor(gameFolder);
  return own.empty() ? gameFolder : own;
}

void UsePlayerFolder(const std::string& hostFolder) { playerFolder = hostFolder; }

std::string PlayerFilePath(std::string_view name) {
  if (playerFolder.empty()) return std::string(name);
  // Game paths are Shift-JIS with "\\" between folders; the file layer turns them back.
  return Utf8ToShiftJis(playerFolder) + "\\" + std::string(name);
}

}  // namespace halcyra
