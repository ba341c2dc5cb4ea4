/*
 * Small builders that fill DialogControl fields for the forms, plus the shared OK and Cancel row,
 * which is tied to Enter and Escape through the dialog's default and cancel button names.
 */
#include "app/FormParts.h"

#include "app/DialogTexts.h"

namespace halcyra {

DialogControl MakeControl(DialogControlKind kind, std::string_view name, std::string_view caption) {
  DialogControl control;
  control.kind = kind;
  control.name = name;
  control.caption = caption;
  return control;
}

DialogControl MakeTextEdit(std::string_view name, std::string_view text, int maxBytes,
                           float width) {
  DialogControl edit = MakeControl(DialogControlKind::kEdit, name);
  edit.maxBytes = maxBytes;
  edit.text = text;
  // The caret is a byte offset, so the text's byte length puts it after the last character.
  edit.caret = static_cast<int>(edit.text.size());
  edit.width = width;
  return edit;
}

void SetOkCancelButtons(Dialog& dialog) {
  dialog.buttons = {MakeControl(DialogControlKind::kButton, "BtOk", Tr(dialog_texts::kOk)),
                    MakeControl(DialogControlKind::kButton, "BtCancel", Tr(dialog_texts::kCancel))};
  dialog.defaultButton = "BtOk";
  dialog.cancelButton = "BtCancel";
}

}  // namespace halcyra
