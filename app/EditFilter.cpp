/*
 * Rebuilds an edit's Shift-JIS text keeping only the characters the filter accepts, and recounts
 * the caret as the kept bytes that stood before it.
 */
#include "app/EditFilter.h"

#include <algorithm>

#include "platform/dialogs/Dialog.h"

namespace halcyra {

void KeepCharacters(std::string& text, int& caret, bool (*keep)(std::string_view character)) {
  std::string kept;
  int keptCaret = 0;
  const int oldCaret = std::clamp(caret, 0, static_cast<int>(text.size()));
  for (std::size_t at = 0; at < text.size();) {
    // A lead byte in the last position has no trail byte, so it is taken as a one-byte character
    // and nothing is read past the end.
    const bool wide = IsShiftJisLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
    const std::string_view character = std::string_view(text).substr(at, wide ? 2 : 1);
    if (keep(character)) {
      // For "a", then a refused two-byte character, then "b", with caret 3: "a" adds 1, the
      // refused one adds nothing, and "b" at 3 is not before it, so caret becomes 1.
      if (static_cast<int>(at) < oldCaret) keptCaret += static_cast<int>(character.size());
      kept += character;
    }
    at += character.size();
  }
  text = std::move(kept);
  caret = keptCaret;
}

}  // namespace halcyra
