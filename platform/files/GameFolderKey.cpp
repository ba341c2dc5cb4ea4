/*
 * Reads and writes one value of a small INI file under the user's configuration folder. Read
 * parses the file with FindValue, which scans lines using Trimmed and SameName. Write first calls
 * Read, so that an unchanged folder leaves the file alone. It then makes the folders and replaces
 * the file atomically with a file of one section, dropping anything else the file held.
 */
#include "platform/files/GameFolderKey.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/files/FileSystem.h"

namespace halcyra {
namespace {

constexpr char kKeyFolder[] = "quillforge";
constexpr char kKeyFile[] = "halcyra.ini";
constexpr std::string_view kSection = "halcyra";
constexpr std::string_view kValueName = "Dir";

// Removes spaces, tabs and carriage returns at both ends, so CRLF files read like LF ones; a line
// of blanks alone gives empty.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  // Lengths are compared first, and strncasecmp then covers exactly that size, since the views
  // carry no terminator.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The value of "Dir" in the section "halcyra": names compared without regard to case, the
// first one found wins.
bool FindValue(const std::string& contents, std::string& value) {
  std::istringstream lines(contents);
  bool inSection = false;
  for (std::string raw; std::getline(lines, raw);) {
    const std::string_view line = Trimmed(raw);
    // Any other header ends the section; "[ Halcyra ]" still enters it.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      inSection = SameName(Trimmed(line.substr(1, line.size() - 2)), kSection);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    if (!SameName(Trimmed(line.substr(0, equals)), kValueName)) continue;
    // Inner spaces are kept: "Dir = /games/x/ " gives "/games/x/".
    value = Trimmed(line.substr(equals + 1));
    return true;
  }
  return false;
}

// An unset or relative variable is passed over.
bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

std::string GameFolderKey::UserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (IsAbsolute(config)) return config;
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return std::string(home) + "/.config";
  return {};
}

std::string GameFolderKey::FilePath() const {
  return configFolder_ + "/" + kKeyFolder + "/" + kKeyFile;
}

bool GameFolderKey::Read(std::string& folder) const {
  folder.clear();
  std::string contents;
  if (configFolder_.empty() || !ReadWholeFile(FilePath(), contents)) return false;
  return FindValue(contents, folder) && !folder.empty();
}

bool GameFolderKey::Write(const std::string& folder) const {
  // A line break would end the value early and make a line of its own.
  if (configFolder_.empty() || folder.empty() || folder.find_first_of("\r\n") != std::string::npos)
    return false;
  // The comparison with current uses the form with the "/", so "/g" and "/g/" count as the same
  // record.
  const std::string recorded = folder.back() == '/' ? folder : folder + "/";
  std::string current;
  if (Read(current) && current == recorded) return true;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path(), error);
  if (error) return false;
  return WriteFileAtomically(FilePath(), "[halcyra]\n" + std::string(kValueName) + "=" + recorded +
                                             "\n");
}

}  // namespace halcyra
