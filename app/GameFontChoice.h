// The game's font and language from its game.ini, for every font the engine opens (GameFonts).
#pragma once

#include <string>

namespace halcyra {

class CArcFile;

// Chooses the font the game names in game.ini (the loose file in gameFolder, else the script
// archive's member when scripts is given) or the one its release carries, and the game's
// language. A named font that cannot be read is said on standard error and in the log; the
// text is drawn with the system's fonts then. caption: the game's box caption (Shift-JIS).
void ChooseGameFont(const std::string& gameFolder, CArcFile* scripts, const std::string& caption);

}  // namespace halcyra
