/*
 * Lists a game folder through HostPath's resolution, which ignores ASCII case, and returns the
 * regular files whose Shift-JIS names begin with prefix.
 */
#include "platform/files/GameFolderListing.h"

#include <filesystem>
#include <system_error>

#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShiftJisText.h"

namespace halcyra {
namespace {

bool BeginsWith(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && SameNameIgnoringAsciiCase(name.substr(0, prefix.size()), prefix);
}

}  // namespace

std::vector<std::string> GameFilesBeginningWith(std::string_view gameFolder, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(HostPath(gameFolder), error);
  if (error) return names;
  for (const std::filesystem::directory_entry& entry : entries) {
    // is_regular_file follows links; an entry whose status cannot be read is skipped.
    if (!entry.is_regular_file(error)) continue;
    // Names are converted to Shift-JIS before matching, so prefix is compared in game form.
    std::string name = Utf8ToShiftJis(entry.path().filename().string());
    if (BeginsWith(name, prefix)) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace halcyra
