// One Shift-JIS character by its code (lead byte * 256 + trail byte, or the single byte), as the
// text renderer and the font reports name it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halcyra {

// The bytes of the code: two for a code above 0xFF, else one.
std::string ShiftJisCharacter(std::uint16_t code);
// The code point of the character; nothing when the bytes are not one character of code page
// 932.
std::optional<char32_t> ShiftJisCodePoint(std::uint16_t code);
// The code point of UTF-8 text that is one character: only its length is checked, so the bytes
// must be well-formed UTF-8 (as a converter's output, or text IsUtf8 passed). Nothing when the
// length is not that of one character.
std::optional<char32_t> SingleCodePoint(std::string_view utf8);
// "U+3042" for a code point: the form a report names a character by.
std::string CodePointName(char32_t codePoint);

}  // namespace halcyra
