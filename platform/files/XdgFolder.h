// The user's base folders after the XDG conventions: a variable that holds an absolute path, else
// a folder under the home folder.
#pragma once

#include <string>

namespace halcyra {

class XdgFolder {
 public:
  // $variable when it holds an absolute path, else $HOME followed by homeRelative ("/.cache");
  // empty when neither is an absolute path.
  static std::string Of(const char* variable, const char* homeRelative);
  // The state folder ($XDG_STATE_HOME, else ~/.local/state): logs and other files that outlive
  // a run but are no one's data.
  static std::string State() { return Of("XDG_STATE_HOME", "/.local/state"); }
};

}  // namespace halcyra
