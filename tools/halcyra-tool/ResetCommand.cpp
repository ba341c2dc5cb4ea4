// halcyra-tool reset: clears what playing a game left in its folder, so that the next start is
// a new player's: saves, the read list, the settings file (and logs with any of them).
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/halcyra-tool/Commands.h"
#include "tools/halcyra-tool/PlayerFileNames.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: halcyra-tool reset GAMEDIR [--saves] [--read] [--settings]\n"
    "Deletes what playing the game left in GAMEDIR, so that it starts as it does for a new\n"
    "player: --saves the saves (Save000.dat..Save999.dat with their thumbnails and places\n"
    "files), --read the read list SaveXXX.dat, --settings the settings files halcyra.ini and\n"
    "halcyra-gdi.ini. Without an option all three go. Logs and the temporary files of a write\n"
    "that was cut short go with any of them. Prints each file it deletes.\n";

// Every usage problem prints the reason, then the full usage text, and exits with status 1.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "halcyra-tool reset: %s\n%s", problem.c_str(), kUsage);
  return 1;
}

}  // namespace

int RunResetCommand(int argc, char** argv) {
  // Help is shown only when --help is the sole argument; after a folder it is an unknown option.
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // argv[1] is always taken as the folder, so options are read from index 2 on.
  if (argc < 2) return Usage("one game folder expected");
  // A set, so a repeated option counts once.
  std::set<PlayerFileKind> kinds;
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--saves") {
      kinds.insert(PlayerFileKind::kSave);
    } else if (option == "--read") {
      kinds.insert(PlayerFileKind::kReadList);
    } else if (option == "--settings") {
      kinds.insert(PlayerFileKind::kSettings);
    } else {
      return Usage("unknown option " + std::string(option));
    }
  }
  // No option means all three kinds.
  if (kinds.empty()) kinds = {PlayerFileKind::kSave, PlayerFileKind::kReadList, PlayerFileKind::kSettings};
  // Logs are added whatever was chosen, so even `reset GAMEDIR --read` deletes the logs.
  kinds.insert(PlayerFileKind::kLog);
  const fs::path folder = argv[1];
  std::error_code error;
  if (!fs::is_directory(folder, error)) return Usage("no such game folder: " + folder.string());
  int failures = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // PlayerFileKindOf decides by file name alone; an entry that is not a regular file is skipped
    // even when its name matches.
    if (!kinds.contains(PlayerFileKindOf(name)) || !entry.is_regular_file(error)) continue;
    // A failed delete is reported and counted, and the loop goes on with the remaining files.
    if (fs::remove(entry.path(), error)) {
      std::printf("deleted %s\n", entry.path().string().c_str());
    } else {
      std::fprintf(stderr, "halcyra-tool reset: cannot delete %s: %s\n", entry.path().string().c_str(),
                   error.message().c_str());
      ++failures;
    }
  }
  if (error) {
    std::fprintf(stderr, "halcyra-tool reset: cannot read %s: %s\n", folder.string().c_str(),
                 error.message().c_str());
    return 1;
  }
  // Status 1 when any single file could not be deleted, even if all the others were.
  return failures == 0 ? 0 : 1;
}

}  // namespace halcyra
