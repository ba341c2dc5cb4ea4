// The font a game brings and the language of its text, chosen once at start-up and asked by
// every font the engine opens afterwards (the game's text, the screen notices, the dialogs'
// boxes): the game's own file is tried first, then fontconfig's faces for the language, so a
// game draws the same on every machine and still shows characters its file lacks.
//
// Process-wide, like the log: the choice belongs to the one game a process plays. Threading:
// set and read on the engine's thread.
#pragma once

#include <string>

namespace halcyra {

class GameFonts {
 public:
  // The language of a game that names none.
  static constexpr char kDefaultLanguage[] = "ja";
  // The folder of the font a release made by halcyra-tool dist carries for a game that names
  // none, relative to the game folder: the font file under its own name (its licence may forbid
  // renaming it) and its licence beside it.
  static constexpr char kReleaseFontFolder[] = "fonts/default";

  // The game's font: namedFile (relative to gameFolder, as game.ini writes it) when not empty,
  // else the release's font (the first .ttf, .otf or .ttc file by name in the release's font
  // folder) when the folder holds one, else none; language as game.ini names it
  // (empty: the default). False, with no game font, when the named file cannot be read.
  static bool Choose(const std::string& gameFolder, const std::string& namedFile,
                     const std::string& language);
  // No game font, the default language.
  static void Clear();

  // The absolute path of the game's font file; empty when the game has none.
  static const std::string& File();
  static const std::string& Language();
};

}  // namespace halcyra
