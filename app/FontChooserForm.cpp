/*
 * Lists the installed font families with bold and italic boxes and a preview label, and turns the
 * dialog's final state into a FontChoice. The constructor keeps the Shift-JIS spelling of each
 * family name. Build lays out the controls and makes the form the dialog's handler, so OnChange
 * can switch the preview's face as the list selection moves. Choice reads the controls after OK.
 * Run does these steps in order on a dialog of its own, and copies the choice out only when the
 * result is OK.
 */
#include "app/FontChooserForm.h"

#include <algorithm>

#include "app/DialogTexts.h"
#include "app/FormParts.h"
#include "platform/text/FontFamilies.h"
#include "platform/text/ShiftJis.h"

namespace halcyra {
FontChooserForm::FontChooserForm(const std::vector<std::string>& families, const FontChoice& current)
    : current_(current) {
  for (const std::string& family : families) {
    std::string name = Utf8ToShiftJis(family);
    // The round trip drops any name with characters Shift-JIS cannot spell, because a name
    // converted with losses no longer equals the family it came from.
    if (ShiftJisToUtf8(name) == family) names_.push_back(std::move(name));
  }
}

void FontChooserForm::Build(Dialog& dialog) {
  namespace t = dialog_texts;
  dialog.caption = Tr(t::kFontCaption);
  DialogControl list = MakeControl(DialogControlKind::kList, kList, Tr(t::kFontFamily));
  list.items = names_;
  list.rows = 9;
  list.width = 340.0f;
  const auto found = std::find(names_.begin(), names_.end(), current_.name);
  // A name that is no family of its own (the game's default "ＭＳ ゴシック" stands for a Japanese
  // face) selects nothing and stays the choice until the player picks a family.
  list.value = found == names_.end() ? -1 : static_cast<int>(found - names_.begin());
  DialogControl bold = MakeControl(DialogControlKind::kCheckBox, kBold, Tr(t::kBold));
  bold.value = current_.bold ? 1 : 0;
  DialogControl italic = MakeControl(DialogControlKind::kCheckBox, kItalic, Tr(t::kItalic));
  italic.value = current_.italic ? 1 : 0;
  italic.sameLine = true;
  DialogControl title =
      MakeControl(DialogControlKind::kLabel, "LbPreviewTitle", Tr(t::kPreviewTitle));
  DialogControl preview = MakeControl(DialogControlKind::kLabel, kPreview, Tr(t::kPreviewLine));
  // With nothing selected, the preview uses the current face name as it stands.
  preview.face = list.value >= 0 ? names_[static_cast<std::size_t>(list.value)] : current_.name;
  DialogPage page;
  page.name = "TsFont";
  page.controls = {list, bold, italic, title, preview};
  dialog.pages = {page};
  SetOkCancelButtons(dialog);
  dialog.SetHandler(this);
}

FontChoice FontChooserForm::Choice(const Dialog& dialog) const {
  FontChoice choice = current_;
  const int chosen = dialog.Find(kList)->value;
  // A value of -1, meaning nothing is selected, keeps current_'s name.
  if (chosen >= 0) choice.name = names_[static_cast<std::size_t>(chosen)];
  choice.bold = dialog.Find(kBold)->value != 0;
  choice.italic = dialog.Find(kItalic)->value != 0;
  // The dialog offers no underline or strike-out, so both are cleared rather than carried over
  // from current_.
  choice.underline = false;
  choice.strikeOut = false;
  return choice;
}

bool FontChooserForm::Run(Platform& platform, PlatformEvents& sink, FontChoice& choice) {
  FontChooserForm form(InstalledFontFamilies(), choice);
  Dialog dialog;
  form.Build(dialog);
  if (platform.RunDialog(dialog, sink) != kOk) return false;
  choice = form.Choice(dialog);
  return true;
}

void FontChooserForm::OnChange(Dialog& dialog, DialogControl& control) {
  if (control.name != kList || control.value < 0) return;
  dialog.Find(kPreview)->face = names_[static_cast<std::size_t>(control.value)];
}

}  // namespace halcyra
