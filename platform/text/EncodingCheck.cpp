#include "platform/text/EncodingCheck.h"

#include <algorithm>

#include "platform/text/ShiftJis.h"
#include "platform/text/ShiftJisCharacter.h"

namespace halcyra {
namespace {

// Never part of well-formed UTF-8, so each one in the converted text is one replacement.
constexpr char kMarker = '\xFF';

// The continuation bytes a UTF-8 lead byte wants and the range its first one must lie in (which
// rules out overlong forms, surrogates and values past U+10FFFF); 0 wanted: not a lead byte.
struct LeadRule {
  int continuations;
  unsigned char low;
  unsigned char high;
};

LeadRule RuleOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
  if (lead == 0xE0) return {2, 0xA0, 0xBF};
  if (lead == 0xED) return {2, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF};
  if (lead == 0xF0) return {3, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
  if (lead == 0xF4) return {3, 0x80, 0x8F};
  return {0, 0, 0};
}

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// Bytes of the well-formed UTF-8 character at text[i]; 0 when none starts there.
std::size_t Utf8CharacterBytes(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  const LeadRule rule = RuleOf(lead);
  const auto continuations = static_cast<std::size_t>(rule.continuations);
  if (continuations == 0 || i + continuations >= text.size()) return 0;
  const auto first = static_cast<unsigned char>(text[i + 1]);
  if (first < rule.low || first > rule.high) return 0;
  for (std::size_t k = 2; k <= continuations; ++k) {
    if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return 0;
  }
  return 1 + continuations;
}

}  // namespace

std::size_t NonShiftJisCharacters(std::string_view text) {
  const std::string converted = ShiftJisToUtf8(text, std::string_view(&kMarker, 1));
  return static_cast<std::size_t>(std::count(converted.begin(), converted.end(), kMarker));
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t bytes = Utf8CharacterBytes(text, i);
    if (bytes == 0) return false;
    i += bytes;
  }
  return true;
}

std::vector<UnheldCharacter> CharactersShiftJisLacks(std::string_view utf8Line) {
  std::vector<UnheldCharacter> unheld;
  int column = 1;
  for (std::size_t i = 0; i < utf8Line.size(); ++column) {
    const std::size_t bytes = Utf8CharacterBytes(utf8Line, i);
    const std::string_view character = utf8Line.substr(i, bytes == 0 ? 1 : bytes);
    i += character.size();
    if (bytes == 0) {
      unheld.push_back({column, std::string(character), std::nullopt});
      continue;
    }
    if (bytes == 1) continue;
    std::size_t replaced = 0;
    Utf8ToShiftJis(character, replaced);
    if (replaced > 0) unheld.push_back({column, std::string(character), SingleCodePoint(character)});
  }
  return unheld;
}

}  // namespace halcyra
