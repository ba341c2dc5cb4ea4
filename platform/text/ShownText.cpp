#include "platform/text/ShownText.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t kEllipsisBytes = sizeof(ShownText::kEllipsis) - 1;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of text, or 0 when it is not one
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
  }
  return length;
}

// The code of a control character (C0, DEL, C1) that starts text, or -1 for any other.
int ControlCode(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (lead < 0x20 || lead == 0x7F) return lead;
  if (lead == 0xC2 && character.size() == 2) {
    const auto second = static_cast<unsigned char>(character[1]);
    if (second < 0xA0) return second;
  }
  return -1;
}

std::string Escape(int code) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X", code);
  return escape;
}

// Where the text of maxLines lines ends: at its maxLines-th line break, or at its end.
std::size_t LineEnd(std::string_view text, std::size_t maxLines) {
  std::size_t end = 0;
  for (std::size_t line = 0; line < maxLines; ++line) {
    end = text.find('\n', end);
    if (end == std::string_view::npos) return text.size();
    if (line + 1 < maxLines) ++end;
  }
  return end;
}

}  // namespace

// Every byte of the source makes at least one byte of the result except a carriage return,
// which is dropped: twice the budget of the source is more than the budget even for a text of
// CRLF lines, so a huge text is never converted whole only to be cut.
std::string_view ShownText::Budgeted(std::string_view source, const Limits& limits) {
  if (limits.maxBytes == std::string::npos || source.size() / 2 <= limits.maxBytes) return source;
  return source.substr(0, 2 * limits.maxBytes + 2);
}

ShownText::ShownText(std::string_view shiftJis, const Limits& limits) {
  const std::string_view budgeted = Budgeted(shiftJis, limits);
  Take(ShiftJisToUtf8(budgeted, kReplacement), limits, budgeted.size() < shiftJis.size());
}

ShownText ShownText::FromUtf8(std::string_view utf8, const Limits& limits) {
  ShownText shown;
  const std::string_view budgeted = Budgeted(utf8, limits);
  shown.Take(budgeted, limits, budgeted.size() < utf8.size());
  return shown;
}

std::string ShownText::Whole(std::string_view shiftJis) {
  return ShownText(shiftJis, Limits{true, std::string::npos, std::string::npos}).Utf8();
}

void ShownText::Take(std::string_view utf8, const Limits& limits, bool shortened) {
  Sanitize(utf8, limits.keepLineBreaks);
  std::size_t end = LineEnd(utf8_, limits.maxLines);
  if (!shortened && end == utf8_.size() && utf8_.size() <= limits.maxBytes) return;
  cut_ = true;
  const bool roomForEllipsis = limits.maxBytes >= kEllipsisBytes;
  end = std::min(end, limits.maxBytes - (roomForEllipsis ? kEllipsisBytes : 0));
  while (end > 0 && end < utf8_.size() && IsContinuation(static_cast<unsigned char>(utf8_[end]))) --end;
  utf8_.resize(end);
  if (roomForEllipsis) utf8_ += kEllipsis;
}

void ShownText::Sanitize(std::string_view utf8, bool keepLineBreaks) {
  utf8_.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t length = CharacterLength(utf8.substr(i));
    const std::string_view character = utf8.substr(i, length == 0 ? 1 : length);
    i += character.size();
    const int control = length == 0 ? -1 : ControlCode(character);
    if (length == 0) {
      utf8_ += kReplacement;
    } else if (control == '\n' || control == '\t') {
      utf8_ += keepLineBreaks ? character : std::string_view(" ");
    } else if (control >= 0 && control != '\r') {
      utf8_ += Escape(control);
    } else if (control < 0) {
      utf8_ += character;
    }
  }
}

}  // namespace halcyra
