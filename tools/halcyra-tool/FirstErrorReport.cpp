/*
 * Only the first report fills text, turned from Shift-JIS to UTF-8; later reports find it set and
 * leave it.
 */
#include "tools/halcyra-tool/FirstErrorReport.h"

#include "platform/text/ShiftJis.h"

namespace halcyra {

void FirstErrorReport::SystemError(std::string_view, int, std::string_view message,
                                   std::string_view detail) {
  // The space keeps text non-empty even when both parts are empty.
  if (text.empty()) text = ShiftJisToUtf8(message) + " " + ShiftJisToUtf8(detail);
}

void FirstErrorReport::ErrorBox(std::string_view caption, std::string_view box) {
  if (text.empty()) text = ShiftJisToUtf8(caption) + ": " + ShiftJisToUtf8(box);
}

}  // namespace halcyra
