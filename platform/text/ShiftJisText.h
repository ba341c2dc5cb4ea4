// The one place that knows how Shift-JIS text is walked, compared and cut: which bytes begin a
// two-byte character, how names compare with ASCII letter case ignored (the second byte of a
// character is never folded: "ア" 0x83 0x41 and "ヂ" 0x83 0x61 are different names), and where a
// text may be cut. Every scan of Shift-JIS bytes outside this file asks it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace halcyra {

// Code page 932's lead bytes, 0x81..0x9F and 0xE0..0xFC: names, INI files, boxes, conversion.
constexpr bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The script language's wider rule, 0x81..0xA0 and 0xC0..0xFC: the reader, the text layout and
// everything that must step through a script's bytes as they do.
constexpr bool IsScriptLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0xA0) || (byte >= 0xC0 && byte <= 0xFC);
}

// Bytes of the character that starts at text[i]: 2 for a lead byte with a byte after it, else 1.
constexpr std::size_t ShiftJisCharacterBytes(std::string_view text, std::size_t i) {
  return IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Whether two names are equal with ASCII letters compared without regard to case; the second
// byte of a two-byte character compares as it is.
bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b);

// The name with its ASCII letters lower-cased, second bytes of two-byte characters left alone:
// the key under which SameNameIgnoringAsciiCase's equal names meet.
std::string FoldedAsciiCase(std::string_view name);

// The longest start of text of at most maxBytes that ends on a character boundary (a lead byte
// at the very end is left out).
std::string_view CutShiftJis(std::string_view text, std::size_t maxBytes);

}  // namespace halcyra
