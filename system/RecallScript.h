// The route summary a game may show when the player loads a save (Save/Recall on): the
// scenario's script "recall", played by an interpreter of its own on a copy of the loaded state,
// before play goes on from the save.
#pragma once

#include <string_view>

namespace halcyra {

class CScript;

// Plays "scr\NAME.scr" the same way for the extras' recollection list, with value in variable L.
// fromLoad: the route summary of a load, which leaves the screen to the loaded game; otherwise
// the screen fades out before and after the replay, the menu item that leaves the replay shows
// meanwhile, and afterwards the screen is left black and cleared for the list, the extras music
// plays again and auto and skip mode are off. The replay ends at
// `kaisou_end`, at `change`, when the player leaves it for the list, asks for the title or
// closes the program. False when the script cannot be loaded (reported).
bool RunRecollection(CScript& script, std::string_view name, int value, bool fromLoad);

// Plays "scr\\recall.scr" outside scenario mode on a copy of the live state without the
// play-through's own flags, backlog, sounds and pictures (its global flags and window layouts
// stay, variable K is 1 and L 0, lines wait only where the script says), until it ends, the
// title is asked for or the program closes. Nothing is saved meanwhile; the live state is left
// as it was. False when the script cannot be loaded (reported).
bool PlayRecallScript(CScript& script);

}  // namespace halcyra
