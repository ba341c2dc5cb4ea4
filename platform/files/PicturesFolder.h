// Where the player's screen shots go: the desktop's pictures folder as the XDG user folders
// name it ("xdg-user-dir PICTURES"), or a folder chosen for a test or a headless run.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

class PicturesFolder {
 public:
  // The environment variable that, when set to an absolute path, replaces the desktop's folder.
  static constexpr const char* kOverrideVariable = "HALCYRA_SCREENSHOT_DIR";

  // The folder, without a trailing "/": $HALCYRA_SCREENSHOT_DIR when absolute, else the
  // XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default), else
  // ~/Pictures. Empty when there is no home folder either. The folder may not exist yet.
  static std::string Locate();

  // The pictures folder a user-dirs.dirs file names (lines XDG_PICTURES_DIR="$HOME/Pictures" or
  // "/absolute/path"; '#' comments); "$HOME" stands for home. Empty when the file names none,
  // or names the home folder itself, which xdg-user-dir treats as "not set".
  static std::string FromUserDirs(std::string_view userDirs, const std::string& home);
};

}  // namespace halcyra
