// halcyra-tool check on a whole game laid out from the fuzzed bytes: the parts between "\0\0\0"
// separators are the first script, a second one, the gallery, recollection and option tables,
// the tint table and the cast, in that order (parts that are not there leave their file out).
// The check reads them all and must end with a report, whatever they hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "config/CharacterTable.h"
#include "fuzz/FuzzSupport.h"
#include "script/TintTable.h"
#include "system/ExtrasTables.h"
#include "system/OptionLayout.h"
#include "tools/halcyra-tool/Commands.h"

namespace {

// The host path of a game file below the fuzzed game's folder.
std::string InGame(std::string_view gamePath) {
  std::string path = "game/" + std::string(gamePath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  halcyra::fuzz::EnterFuzzFolder();
  // The report goes nowhere: only its end counts.
  static std::FILE* const quiet = std::freopen("/dev/null", "w", stdout);
  static_cast<void>(quiet);
  const std::string files[] = {InGame("scr\\open.scr"),
                               InGame("scr\\second.scr"),
                               InGame(halcyra::ExtrasTables::kGalleryPath),
                               InGame(halcyra::ExtrasTables::kRecollectionPath),
                               InGame(halcyra::OptionLayout::kPath),
                               InGame(halcyra::TintTable::kPath),
                               InGame(halcyra::CharacterTable::kFileName)};
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  for (const std::string& file : files) {
    std::remove(file.c_str());
    if (start > input.size()) continue;
    const std::size_t end = std::min(input.find(std::string_view("\0\0\0", 3), start), input.size());
    halcyra::fuzz::WriteFuzzFile(file, data + start, end - start);
    start = end + 3;
  }
  char check[] = "check";
  char game[] = "game";
  char* arguments[] = {check, game};
  halcyra::RunCheckCommand(2, arguments);
  return 0;
}
