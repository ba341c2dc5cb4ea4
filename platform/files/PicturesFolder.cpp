/*
 * Finds the folder for screen shots by reading the XDG_PICTURES_DIR line of user-dirs.dirs text.
 * Locate tries the override variable first, then the config file through FromUserDirs, and last
 * ~/Pictures. FromUserDirs scans every line and keeps the value of the last matching one.
 */
#include "platform/files/PicturesFolder.h"

#include <cstdlib>

#include "platform/files/FileSystem.h"
#include "platform/files/GameFolderKey.h"

namespace halcyra {
namespace {

constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
constexpr std::string_view kHome = "$HOME";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  // The range is inclusive, hence the +1: for "  x " first=2, last=2, giving "x".
  return text.substr(first, last - first + 1);
}

// The value of an XDG_PICTURES_DIR line without its quotes, "$HOME" replaced; empty for a
// value of another form.
std::string ExpandValue(std::string_view value, const std::string& home) {
  // Only a double-quoted value is read; an unquoted one gives empty.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
  value = value.substr(1, value.size() - 2);
  std::string path;
  // "$HOME/Pictures/" with home "/home/p" gives "/home/p/Pictures/", and the trailing "/" is then
  // stripped. A value that is neither $HOME-led nor absolute leaves path empty.
  if (value.substr(0, kHome.size()) == kHome) {
    if (home.empty()) return {};
    path = home + std::string(value.substr(kHome.size()));
  } else if (!value.empty() && value.front() == '/') {
    path = std::string(value);
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string PicturesFolder::FromUserDirs(std::string_view userDirs, const std::string& home) {
  std::string found;
  while (!userDirs.empty()) {
    const std::size_t end = userDirs.find('\n');
    const std::string_view line = Trimmed(userDirs.substr(0, end));
    userDirs = end == std::string_view::npos ? std::string_view() : userDirs.substr(end + 1);
    // '#' comment lines and other keys fail this prefix test and are skipped.
    if (line.substr(0, kKey.size()) != kKey) continue;
    // No break: a later matching line replaces an earlier one, and emptying the result too when it
    // is of another form.
    found = ExpandValue(Trimmed(line.substr(kKey.size())), home);
  }
  std::string homeFolder = home;
  while (homeFolder.size() > 1 && homeFolder.back() == '/') homeFolder.pop_back();
  // Both sides lose trailing slashes first, so home "/home/p/" and "$HOME/" compare equal and give
  // empty.
  return found == homeFolder ? std::string() : found;
}

std::string PicturesFolder::Locate() {
  const char* chosen = std::getenv(kOverrideVariable);
  // A relative override is ignored.
  if (chosen != nullptr && chosen[0] == '/') return chosen;
  const char* homeVariable = std::getenv("HOME");
  // A HOME that is not absolute counts as none, so "$HOME" values and the ~/Pictures fallback both
  // give empty.
  const std::string home = homeVariable != nullptr && homeVariable[0] == '/' ? homeVariable : "";
  const std::string config = GameFolderKey::UserConfigFolder();
  std::string userDirs;
  if (!config.empty() && ReadWholeFile(config + "/user-dirs.dirs", userDirs)) {
    std::string named = FromUserDirs(userDirs, home);
    // An empty answer from the file falls through to ~/Pictures.
    if (!named.empty()) return named;
  }
  return home.empty() ? std::string() : home + "/Pictures";
}

}  // namespace halcyra
