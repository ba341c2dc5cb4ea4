// The exit save with its pictures: the place the player left, kept in slot 700 when the program
// ends or play returns to the title, so that the title's load entry can offer it the next time
// (ResumeOffer.h). It stays until the next exit save overwrites it.
#pragma once

namespace halcyra {

class CScript;

// Writes the exit save and, beside it, the thumbnail (and the big picture with Save/SamSaveBig)
// of the frame the player last saw. Nothing is written, and the result is true, when no exit
// save is due (ExitSaveDue, system/SaveData.h). False when the save or a picture could not be
// written (each is reported).
bool KeepPlaceOnExit(CScript& script);

}  // namespace halcyra
