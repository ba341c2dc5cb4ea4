// The game's own name and version, which the window caption, the desktop's window class and the
// game's message boxes show: keys Title and Version of section [Game] in game.ini, a UTF-8 file
// in the game folder or, when there is none, the member game.ini of the script archive. Without
// a title the game folder's name stands in. Every text here is Shift-JIS, as the engine keeps
// them; a plain value.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

class CArcFile;

class GameIdentity {
 public:
  static constexpr char kFileName[] = "game.ini";

  // The identity of the game in hostFolder: its loose game.ini, or the folder's name.
  static GameIdentity OfFolder(const std::string& hostFolder);
  // Reads the keys from the archive's member game.ini; false (nothing changed) when the
  // archive has no such member or the member names no title.
  bool ReadMember(CArcFile& scripts);
  // Reads the keys from a game.ini's UTF-8 bytes (a byte order mark allowed); false (nothing
  // changed) when they name no title.
  bool ReadIni(std::string_view utf8);

  const std::string& Title() const { return title_; }
  const std::string& Version() const { return version_; }
  // True when the title came from a game.ini rather than the folder's name.
  bool IsNamed() const { return named_; }
  // The caption of the game's boxes: the title, then the version when there is one.
  std::string BoxCaption() const;

 private:
  std::string title_;
  std::string version_;
  bool named_ = false;
};

}  // namespace halcyra
