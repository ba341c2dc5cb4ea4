/*
 * Builds the keyboard help page. HelpText joins the fixed keys' text, a line for each action that
 * has keys in the map, and the notes on remapping and other keys. Build puts that text in a
 * read-only multi-line edit, and Run shows the page until it is closed.
 */
#include "app/THelpForm.h"

#include "app/DialogTexts.h"
#include "app/FormParts.h"

namespace halcyra {

std::string THelpForm::HelpText(const KeyMap& keys) {
  namespace t = dialog_texts;
  std::string text = Tr(t::kHelpFixedKeys);
  for (int action = 0; action < kKeyActionCount; ++action) {
    const std::string shown = keys.KeysText(static_cast<KeyAction>(action));
    // An action whose KeysText is empty gets no line, so an unmapped action is missing from the
    // help rather than shown without keys.
    if (!shown.empty()) text += shown + Tr(t::kHelpSeparator) + Tr(t::kHelpActions[action]) + "\n";
  }
  return text + Tr(t::kHelpRemap) + Tr(t::kHelpOtherKeys);
}

void THelpForm::Build(Dialog& dialog, const KeyMap& keys) {
  namespace t = dialog_texts;
  dialog.caption = Tr(t::kHelpCaption);
  dialog.width = 640.0f;
  dialog.height = 520.0f;
  DialogControl text;
  text.kind = DialogControlKind::kEdit;
  text.name = kText;
  text.text = HelpText(keys);
  // The limit is the text's own length, so the field holds exactly the whole text.
  text.maxBytes = static_cast<int>(text.text.size());
  text.multiLine = true;
  text.readOnly = true;
  text.rows = 24;
  DialogPage page;
  page.name = "TsHelp";
  page.controls = {text};
  dialog.pages = {page};
  dialog.buttons = {MakeControl(DialogControlKind::kButton, kClose, Tr(t::kClose))};
  dialog.defaultButton = kClose;
  dialog.cancelButton = kClose;
}

void THelpForm::Run(Platform& platform, PlatformEvents& sink, const KeyMap& keys) {
  Dialog dialog;
  Build(dialog, keys);
  platform.RunDialog(dialog, sink);
}

}  // namespace halcyra
