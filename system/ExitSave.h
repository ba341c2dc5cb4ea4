// The exit save with its pictures: the place the player left, kept in slot 700 when the program
// ends or play returns to the title, so that the title's load entry can offer it the next time
// (ResumeOffer.h). It stays until the next exit save overwrites it.
#pragma once

namespace halcyra {

class CScript;

// Whether leaving now writes the exit save: a scenario is playing (not the title menu, not a
// recollection), in a script other than the title script "open" or, in the title script, once
// the play-through has shown a line (its backlog holds an entry).
bool ExitSaveDue(CScript& script);

// Writes the exit save and, beside it, the thumbnail (and the big picture with Save/SamSaveBig)
// of the frame the player last saw. Nothing is written, and the result is true, when no exit
// save is due. False when the save or a picture could not be written (each is reported).
bool KeepPlaceOnExit(CScript& script);

}  // namespace halcyra
