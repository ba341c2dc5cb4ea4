/*
 * Fetches game.ini's raw bytes from the game folder or from the script archive and leaves their
 * parsing to the caller.
 */
#include "config/GameIni.h"

#include <filesystem>
#include <vector>

#include "config/GameIdentity.h"
#include "platform/files/FileSystem.h"
#include "resource/CArcFile.h"

namespace halcyra {

bool ReadLooseGameIni(const std::string& hostFolder, std::string& contents) {
  return ReadWholeFile((std::filesystem::path(hostFolder) / GameIdentity::kFileName).string(),
                       contents);
}

bool ReadGameIniMember(CArcFile& scripts, std::string& contents) {
  if (!scripts.Find(GameIdentity::kFileName)) return false;
  // GetSize and Read take no name, so they act on the member that Find located; the buffer is then
  // shrunk to the byte count Read returns.
  std::vector<char> bytes(scripts.GetSize());
  bytes.resize(scripts.Read(bytes.data(), bytes.size()));
  contents.assign(bytes.data(), bytes.size());
  return true;
}

}  // namespace halcyra
