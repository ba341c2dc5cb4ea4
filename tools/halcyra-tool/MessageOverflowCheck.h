// halcyra-tool check's measure of every message against the window it is typed into: laid out
// as the game lays it (the game's font through the text renderer, the window's grid, the text
// size, the page the message continues), each message that runs past its window's last row is
// reported at its line. The game shows the rest on a new page after a click; the maker may prefer
// to break it where the story pauses.
//
// The scripts are followed in file order, statement after statement: a `window` 0 or 3, `moji`,
// `novel_on` and `novel_off` apply to the messages below them, `ret`, `ret_noskip` and `cls` end
// the page, `key` keeps it. Jumps and conditions are not followed.
#pragma once

namespace halcyra {

class GameFiles;

// Prints each message that overflows as "LABEL:LINE: what" and answers how many. The working
// folder is the game folder.
int CheckMessageOverflow(GameFiles& files);

}  // namespace halcyra
