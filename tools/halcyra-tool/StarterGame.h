// A new game folder that plays at once: every interface picture the engine's screens load, a
// background and sprites, music and voices (all generated, from the demo's makers), a short
// commented scenario that uses them, game.ini, Default.ini, the extras tables and a README for
// the maker. The scripts are UTF-8 with a byte order mark, the form makers' editors keep.
#pragma once

#include <filesystem>
#include <string>

namespace halcyra {

class StarterGame {
 public:
  // title: the game's name (UTF-8, one line), shown in the window caption and on the title menu.
  explicit StarterGame(std::string title);

  // Writes the game into folder, which must exist; false when a file cannot be written (the
  // file is named on stderr).
  bool Write(const std::filesystem::path& folder) const;

 private:
  bool WriteTexts(const std::filesystem::path& folder) const;
  static bool WritePictures(const std::filesystem::path& cg, const std::string& title);
  static bool WriteSounds(const std::filesystem::path& wav);

  std::string title_;
};

}  // namespace halcyra
