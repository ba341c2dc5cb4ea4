// The per-user record of where the game is installed, kept for the updater: the value "Dir" of
// the key file "quillforge/halcyra.ini" in the user's configuration folder. The game writes its
// own folder there each time it starts; the updater reads it to find the game.
//
// The file is a small INI file: "[halcyra]" and "Dir=FOLDER", FOLDER a host path (UTF-8) that
// ends with "/".
#pragma once

#include <string>

namespace halcyra {

class GameFolderKey {
 public:
  // configFolder is the user's configuration folder (UserConfigFolder in a program; a test's
  // own folder in tests).
  explicit GameFolderKey(std::string configFolder) : configFolder_(std::move(configFolder)) {}

  // XDG_CONFIG_HOME when it is an absolute path, else "$HOME/.config"; empty when neither can
  // be told.
  static std::string UserConfigFolder();

  // The key file's host path.
  std::string FilePath() const;

  // The recorded folder; false (and folder empty) when the file, the value or the configuration
  // folder is missing, or the value is empty.
  bool Read(std::string& folder) const;

  // Records folder (a "/" is added when it does not end with one), making the key file's
  // folders as needed. The file is replaced atomically, and left alone when it already records
  // that folder. False when the file cannot be written, or the folder is empty or holds a line
  // break.
  bool Write(const std::string& folder) const;

 private:
  std::string configFolder_;
};

}  // namespace halcyra
