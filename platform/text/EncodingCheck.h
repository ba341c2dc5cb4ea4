// Whether a text is in the encoding it claims, for the game checker's reports on script files.
#pragma once

#include <cstddef>
#include <string_view>

namespace halcyra {

// The characters of text that are not Shift-JIS (code page 932): bytes that form no character,
// and pairs with no character assigned, as ShiftJisToUtf8 would show them as '?'.
std::size_t NonShiftJisCharacters(std::string_view text);
// Whether text is well-formed UTF-8 throughout (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsUtf8(std::string_view text);

}  // namespace halcyra
