// The game's font and language from its game.ini, for every font the engine opens (GameFonts).
#pragma once

#include <string>

namespace halcyra {

class CArcFile;

// Chooses the font the game names in game.ini (the loose file in gameFolder, else the script
// archive's member when scripts is given) or the one its release carries, and the game's
// language: the player's (--language) when given, else game.ini's. A named font that cannot be
// read, or a language the engine does not know, is said on standard error and in the log; the
// system's fonts draw the text then, and an unknown language plays as the default.
// caption: the game's box caption (Shift-JIS).
void ChooseGameFont(const std::string& gameFolder, CArcFile* scripts, const std::string& caption,
                    const std::string& playersLanguage);

}  // namespace halcyra
