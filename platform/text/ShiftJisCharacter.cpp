/*
 * Turns a Shift-JIS code into its bytes, converts them through the shared UTF-8 converter and
 * decodes the result into one code point, which CodePointName formats for reports.
 */
#include "platform/text/ShiftJisCharacter.h"

#include <cstdio>
#include <string_view>

#include "platform/text/ShiftJis.h"

namespace halcyra {

std::string ShiftJisCharacter(std::uint16_t code) {
  std::string bytes;
  // The code 0x82A0 becomes the bytes 0x82 0xA0; a code up to 0xFF stays one byte.
  if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  return bytes;
}

// Bytes that are no character convert to '?', and two bytes without a lead byte convert to two
// characters: neither is one code point.
std::optional<char32_t> ShiftJisCodePoint(std::uint16_t code) {
  const std::string bytes = ShiftJisCharacter(code);
  const std::string utf8 = ShiftJisToUtf8(bytes);
  // A real '?' converts to itself and is kept apart from a failed conversion.
  if (utf8 == "?" && bytes != "?") return std::nullopt;
  return SingleCodePoint(utf8);
}

std::optional<char32_t> SingleCodePoint(std::string_view utf8) {
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  if (utf8.empty()) return std::nullopt;
  const auto first = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
  if (utf8.size() != length) return std::nullopt;
  // Masks off the lead byte's length marker, then appends six bits from each continuation byte.
  char32_t codePoint = first & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  }
  return codePoint;
}

std::string CodePointName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

}  // namespace halcyra
