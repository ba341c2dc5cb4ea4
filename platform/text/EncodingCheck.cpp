#include "platform/text/EncodingCheck.h"

#include <algorithm>

#include "platform/text/ShiftJis.h"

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

}  // namespace

std::size_t NonShiftJisCharacters(std::string_view text) {
  const std::string converted = ShiftJisToUtf8(text, std::string_view(&kMarker, 1));
  return static_cast<std::size_t>(std::count(converted.begin(), converted.end(), kMarker));
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const LeadRule rule = RuleOf(lead);
    const auto continuations = static_cast<std::size_t>(rule.continuations);
    if (continuations == 0 || i + continuations >= text.size()) return false;
    const auto first = static_cast<unsigned char>(text[i + 1]);
    if (first < rule.low || first > rule.high) return false;
    for (std::size_t k = 2; k <= continuations; ++k) {
      if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return false;
    }
    i += 1 + continuations;
  }
  return true;
}

}  // namespace halcyra
