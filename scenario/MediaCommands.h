// The script statements `movie` (a movie full-window over the game screen, waited for), `midi`
// (a MIDI file that plays on by itself, looping) and `midi2` (the same, once to its end).
//
// A movie that cannot be opened or decoded, and a MIDI file that cannot be played, are reported
// as "ＭＣＩエラー" script errors (script name "MCIError", the step's number, and in words what
// is wrong, the library's reason and what to do) and the script goes on; a missing soundfont is
// reported once a run and MIDI stays silent.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

class CScript;

// Attaches the handlers of these statements to the interpreter.
void RegisterMediaStatements(CScript& script);

// The game path of a movie named in a script: the name, with ".mpg" only when it has no dot.
std::string MoviePath(std::string_view name);

}  // namespace halcyra
