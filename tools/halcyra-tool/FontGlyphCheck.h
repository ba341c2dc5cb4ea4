// halcyra-tool check's look at the font a game names in game.ini ([Game] Font): every character
// the scripts show that the font has no glyph for, once, with the first line that shows it.
#pragma once

namespace halcyra {

class GameFiles;

// Prints each problem as "LABEL: what is wrong" and answers how many; 0 for a game that names no
// font. The working folder is the game folder.
int CheckFontGlyphs(GameFiles& files);

}  // namespace halcyra
