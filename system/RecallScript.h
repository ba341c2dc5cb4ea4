// The route summary a game may show when the player loads a save (Save/Recall on): the
// scenario's script "recall", played by an interpreter of its own on a copy of the loaded state,
// before play goes on from the save.
#pragma once

namespace halcyra {

class CScript;

// Plays "scr\\recall.scr" outside scenario mode on a copy of the live state without the
// play-through's own flags, backlog, sounds and pictures (its global flags and window layouts
// stay, variable K is 1 and L 0, lines wait only where the script says), until it ends, the
// title is asked for or the program closes. Nothing is saved meanwhile; the live state is left
// as it was. False when the script cannot be loaded (reported).
bool PlayRecallScript(CScript& script);

}  // namespace halcyra
