// The title menu (`menu`): five entries over "cg\\_MnBack.bmp" with the title music, chosen by
// pointer or arrow keys: start, load (the save/load screen), extras, options and end. Saving is
// blocked while it shows. Sprite slots 130 (background) and 150..154 (entries) are its own.
#pragma once

namespace halcyra {

class CScript;
struct Engine;

enum TitleEntry : int {
  kEntryStart = 0,
  kEntryLoad = 1,
  kEntryExtras = 2,
  kEntryOptions = 3,
  kEntryEnd = 4,
  kTitleEntries = 5,
  kNoEntry = -1,
};

// The extras entry shows once the game set flag F2000 (the first ending seen).
bool ExtrasEnabled(const Engine& engine);

// The entry the Up and Down keys select from entry (kNoEntry: Down selects the first, Up the
// last): wrapping round, and stepping over the extras entry while it is disabled.
int PreviousTitleEntry(int entry, bool extrasEnabled);
int NextTitleEntry(int entry, bool extrasEnabled);

// Runs the menu until the player starts a new game (the state is cleared but for the global
// flags and the script "open" is named), loads a slot (play goes on from it) or the program
// closes. False only when the program closes.
bool TitleMenu(CScript& script);

}  // namespace halcyra
