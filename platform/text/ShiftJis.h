// Conversion between the engine's Shift-JIS text (code page 932) and UTF-8 at the platform edge.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace halcyra {

// Bytes that do not form a valid character become replacement ('?' unless told); the rest of the
// text is kept. Texts shown to the player go through ShownText instead.
std::string ShiftJisToUtf8(std::string_view shiftJis, std::string_view replacement = "?");
std::string Utf8ToShiftJis(std::string_view utf8);
// The same, counting the characters that became '?' (invalid UTF-8, or no place in code page
// 932).
std::string Utf8ToShiftJis(std::string_view utf8, std::size_t& replaced);

}  // namespace halcyra
