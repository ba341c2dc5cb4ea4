#include "app/THelpForm.h"

#include "app/DialogTexts.h"
#include "app/FormParts.h"

namespace halcyra {

void THelpForm::Build(Dialog& dialog) {
  namespace t = dialog_texts;
  dialog.caption = t::kHelpCaption;
  dialog.width = 640.0f;
  dialog.height = 520.0f;
  DialogControl text;
  text.kind = DialogControlKind::kEdit;
  text.name = kText;
  text.text = t::kHelpText;
  text.maxBytes = static_cast<int>(text.text.size());
  text.multiLine = true;
  text.readOnly = true;
  text.rows = 24;
  DialogPage page;
  page.name = "TsHelp";
  page.controls = {text};
  dialog.pages = {page};
  dialog.buttons = {MakeControl(DialogControlKind::kButton, kClose, t::kClose)};
  dialog.defaultButton = kClose;
  dialog.cancelButton = kClose;
}

void THelpForm::Run(Platform& platform, PlatformEvents& sink) {
  Dialog dialog;
  Build(dialog);
  platform.RunDialog(dialog, sink);
}

}  // namespace halcyra
