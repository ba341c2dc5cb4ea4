/*
 * Implements the case folding, comparison and cutting declared beside it. Each one steps through
 * the text a character at a time, so a second byte is never taken for a character of its own.
 */
#include "platform/text/ShiftJisText.h"

namespace halcyra {

std::string FoldedAsciiCase(std::string_view name) {
  std::string folded(name);
  for (std::size_t i = 0; i < folded.size(); i += ShiftJisCharacterBytes(folded, i)) {
    if (folded[i] >= 'A' && folded[i] <= 'Z') folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
  }
  return folded;
}

bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Equal lengths let one index walk both names by a's character boundaries.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    const std::size_t bytes = ShiftJisCharacterBytes(a, i);
    if (bytes == 2) {
      if (a.substr(i, 2) != b.substr(i, 2)) return false;
    } else {
      const char ca = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
      const char cb = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
      if (ca != cb) return false;
    }
    i += bytes;
  }
  return true;
}

std::string_view CutShiftJis(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    // A lead byte with nothing after it is no character either.
    const std::size_t bytes = IsShiftJisLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    // With maxBytes 3 and the text 0x82 0xA0 0x82 0xA2, only the first two bytes are kept, since
    // the second character would end past 3.
    if (end + bytes > maxBytes || end + bytes > text.size()) break;
    end += bytes;
  }
  return text.substr(0, end);
}

}  // namespace halcyra
