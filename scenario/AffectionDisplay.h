// The affection display (`koukando_disp`): a strip along the top of the screen with the four
// heroines' names and their affection levels, kept in flags of the play-through: F100 the mode
// (0 off, 2 removed, any other value shown), F101..F104 the four levels, F105 the heroine shown
// highlighted (0 all of them). Slot 62 holds the strip, 64 its close button (both hover targets
// of the message window's wait, by their opaque pixels), 63 is the scratch slot the pictures are
// drawn from.
#pragma once

namespace halcyra {

class CScript;

inline constexpr int kAffectionModeFlag = 100;
inline constexpr int kAffectionHighlightFlag = 105;

// Draws the display again. value 1..4 announces heroine value (with the display's sound and
// full opacity); 0 is the quiet refresh the waits, loads and the backlog ask for, at the
// opacity of Koukando/Alpha.
void ShowAffection(CScript& script, int value);

// The player's click on the close button: the display is removed (F100 2) until the script
// shows it again.
void CloseAffection(CScript& script);

// The cell of a heroine's level picture for affection level (1 and up): two cells a level up
// to level 5, then the last pair; the first of a pair when her level is being announced.
int AffectionLevelCell(int level, bool announced);

// Attaches `koukando_disp` and the statements of the extras that do nothing in play: `map`,
// `ending` and `kaisou_end` (outside a recollection).
void RegisterAffectionStatements(CScript& script);

}  // namespace halcyra
