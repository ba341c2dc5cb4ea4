// What self-voicing (platform/SelfVoicing.h) says of the story: each message once, as it starts
// showing, led by its speaker's name; a choice's question, and the choice the player highlights.
// Nothing is spoken while skipping, when the messages go by faster than they could be heard.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

class CScript;

// A message's text (Shift-JIS) as the window shows it: ruby ("$r...$"), the no-wait mark ("$n")
// and the other typing codes left out, the line breaks inside kept and those at the end dropped.
std::string SpokenMessageText(std::string_view shiftJis);
// Speaks a message that starts showing (or a choice's question); shownShiftJis is its text
// with the hero's name put in.
void SpeakMessage(CScript& script, std::string_view shownShiftJis);
// Speaks the choice highlighted when it is not the one spoken last (-1: none); returns the
// choice spoken now, for the next call.
int SpeakChoice(CScript& script, int highlighted, int spokenLast);

}  // namespace halcyra
