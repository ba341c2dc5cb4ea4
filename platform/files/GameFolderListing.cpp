#include "platform/files/GameFolderListing.h"

#include <filesystem>
#include <system_error>

#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool BeginsWith(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(name[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> GameFilesBeginningWith(std::string_view gameFolder, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(HostPath(gameFolder), error);
  if (error) return names;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (!entry.is_regular_file(error)) continue;
    std::string name = Utf8ToShiftJis(entry.path().filename().string());
    if (BeginsWith(name, prefix)) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace halcyra
