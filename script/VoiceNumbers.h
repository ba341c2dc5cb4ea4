// The read list's numbering of a script: its voice statements counted in text order, then the
// message lines that have no voice statement of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace halcyra {

class ScriptLines;

// Calls visit(number, position) for every voice number of a script text whose byte 0 is the
// marker: one at each `vo` or `vox` statement, and at `vo_sel` one for the statement and one for
// each of its choices. Comments and double-byte characters are passed over. Stops early when
// visit returns false.
void ForEachVoiceNumber(std::string_view text,
                        const std::function<bool(int number, int position)>& visit);

// Calls visit(number, position) for every read-list number of the script text in text order: the
// voice numbers as ForEachVoiceNumber gives them (so read lists written when only voiced lines
// were counted keep their marks), and after the last of them one number for each line without a
// voice statement, at the position of its first message: the first message after a wait when no
// voice statement came since. A line of text that continues the message of the line before it
// (shown as part of that message) gets none. Numbers stop at the read list's limit. Stops early
// when visit returns false.
void ForEachReadNumber(std::string_view text,
                       const std::function<bool(int number, int position)>& visit);

// ForEachReadNumber with each number's read-mark key: the key of its line (ScriptLines::LineKey),
// told apart from the other numbers of the same line (a voiced choice's question and choices)
// and from earlier lines of the same statements in the script by their order.
void ForEachReadLine(std::string_view text, const ScriptLines& lines,
                     const std::function<bool(int number, int position, std::uint64_t key)>& visit);

}  // namespace halcyra
