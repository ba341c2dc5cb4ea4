/*
 * Runs the jump dialog. Build gives one empty ten-byte field with OK and Cancel. Run turns the
 * field's text into a line number through LineOf, and answers 0 for Cancel or for text that is not
 * a line number.
 */
#include "app/TJumpForm.h"

#include "app/DialogTexts.h"
#include "app/FormParts.h"

namespace halcyra {

void TJumpForm::Build(Dialog& dialog) {
  dialog.caption = Tr(dialog_texts::kJumpCaption);
  DialogControl edit = MakeControl(DialogControlKind::kEdit, kEdit);
  edit.maxBytes = 10;
  edit.width = 160.0f;
  DialogPage page;
  page.name = "TsJump";
  page.controls = {edit};
  dialog.pages = {page};
  SetOkCancelButtons(dialog);
}

int TJumpForm::Run(Platform& platform, PlatformEvents& sink) {
  Dialog dialog;
  Build(dialog);
  if (platform.RunDialog(dialog, sink) != kOk) return 0;
  return LineOf(dialog.Find(kEdit)->text);
}

int TJumpForm::LineOf(std::string_view text) {
  if (text.empty()) return 0;
  int line = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    line = line * 10 + (c - '0');
    // Checking after each digit keeps the value from overflowing. For example, "32000" gives 0,
    // and "0" also gives 0.
    if (line > kLastLine) return 0;
  }
  return line;
}

}  // namespace halcyra
