// Whether a text is in the encoding it claims, for the game checker's reports on script files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// The characters of text that are not Shift-JIS (code page 932): bytes that form no character,
// and pairs with no character assigned, as ShiftJisToUtf8 would show them as '?'.
std::size_t NonShiftJisCharacters(std::string_view text);
// Whether text is well-formed UTF-8 throughout (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsUtf8(std::string_view text);

// A character of UTF-8 text that code page 932 has no place for.
struct UnheldCharacter {
  int column = 0;                     // on its line from 1, each character counting one
  std::string utf8;                   // its bytes; a byte that begins no UTF-8 stands alone
  std::optional<char32_t> codePoint;  // none for a byte that begins no UTF-8
};

// The characters of one line of UTF-8 text that Utf8ToShiftJis shows as '?', in line order.
std::vector<UnheldCharacter> CharactersShiftJisLacks(std::string_view utf8Line);

}  // namespace halcyra
