/*
 * Lists a folder's visible subfolders and moves between folders. Every move goes through List,
 * which resolves the path and gathers and sorts the names before replacing current_ and
 * subfolders_, so a failed move stays put. current_ ends with a slash, so Open appends a name
 * directly.
 */
#include "platform/dialogs/FolderBrowser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace halcyra {
namespace {

// "/home" becomes "/home/"; "/" stays as it is.
std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

FolderBrowser::FolderBrowser(const std::string& start)
    : FolderBrowser(std::vector<std::string>{start}) {}

FolderBrowser::FolderBrowser(const std::vector<std::string>& starts) {
  for (const std::string& start : starts) {
    if (!start.empty() && List(start)) return;
  }
  List("/");
}

bool FolderBrowser::List(const std::string& folder) {
  std::error_code error;
  // absolute resolves a relative path against the working directory; weakly_canonical removes "."
  // and ".." parts.
  const std::filesystem::path absolute =
      std::filesystem::weakly_canonical(std::filesystem::absolute(folder, error), error);
  if (error) return false;
  std::filesystem::directory_iterator entry(absolute, error);
  if (error) return false;
  std::vector<std::string> found;
  for (; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (error) return false;
    const std::string name = entry->path().filename().string();
    std::error_code kindError;
    // An entry whose kind cannot be read is left out rather than failing the whole listing.
    if (!name.empty() && name.front() != '.' && entry->is_directory(kindError)) found.push_back(name);
  }
  std::sort(found.begin(), found.end());
  current_ = WithSeparator(absolute.string());
  subfolders_ = std::move(found);
  return true;
}

bool FolderBrowser::Open(std::size_t index) {
  return index < subfolders_.size() && List(current_ + subfolders_[index]);
}

bool FolderBrowser::Up() {
  if (current_ == "/") return false;
  const std::filesystem::path above =
      std::filesystem::path(current_.substr(0, current_.size() - 1)).parent_path();
  return List(above.string());
}

}  // namespace halcyra
