/*
 * Keeps the hero-name field to two-byte characters. Each filtering pass widens half-width letters
 * and digits, then drops every other single-byte character and the full-width space, carrying the
 * caret along. The constructor filters and cuts the starting name, and Build lays out the dialog
 * with the form as its handler. The handlers keep the refused note, name_ and OK in step while the
 * player types, and Run writes the name back only on OK.
 */
#include "app/TNameForm.h"

#include "app/DialogTexts.h"
#include "app/EditFilter.h"
#include "app/FormParts.h"

namespace halcyra {
namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";

bool IsNameCharacter(std::string_view character) {
  return character.size() == 2 && character != kFullWidthSpace;
}

// The full-width form (Shift-JIS) of a half-width letter or digit; empty for any other byte.
std::string FullWidthOf(char c) {
  // 'C' gives 0x8260 + 2 = 0x8262, returned as the bytes 0x82 then 0x62; any other byte leaves
  // code at 0, hence the empty result.
  int code = 0;
  if (c >= 'A' && c <= 'Z') code = 0x8260 + (c - 'A');
  if (c >= 'a' && c <= 'z') code = 0x8281 + (c - 'a');
  if (c >= '0' && c <= '9') code = 0x824F + (c - '0');
  if (code == 0) return "";
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// Half-width letters and digits typed become their full-width forms; the caret moves with them.
void WidenLettersAndDigits(std::string& text, int& caret) {
  std::string widened;
  // Each widened byte before the caret pushes it one byte on: "ab" with the caret at 2 becomes
  // four bytes with the caret at 4.
  int newCaret = caret;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string full = FullWidthOf(text[i]);
    const bool lead = IsShiftJisLeadByte(static_cast<unsigned char>(text[i]));
    if (!full.empty()) {
      widened += full;
      if (static_cast<int>(i) < caret) ++newCaret;
    } else {
      widened += text[i];
      // The byte after a lead byte is copied untouched, so the second half of a two-byte character
      // is never widened even when it falls in the letter range.
      if (lead && i + 1 < text.size()) widened += text[++i];
    }
  }
  text = std::move(widened);
  caret = newCaret;
}

void EnableOk(Dialog& dialog) {
  if (DialogControl* ok = dialog.Find(TNameForm::kOk)) {
    const DialogControl* edit = dialog.Find(TNameForm::kEdit);
    ok->enabled = edit != nullptr && !edit->text.empty();
  }
}

}  // namespace

TNameForm::TNameForm(std::string defaultName, std::string name, int maxCharacters)
    : default_(std::move(defaultName)), name_(std::move(name)), maxCharacters_(maxCharacters) {
  int caret = static_cast<int>(name_.size());
  FilterName(name_, caret);
  // Two bytes per character: maxCharacters 5 allows at most 10 bytes, at the length CutShiftJis
  // returns.
  name_.resize(CutShiftJis(name_, static_cast<std::size_t>(2 * maxCharacters_)).size());
}

bool TNameForm::FilterName(std::string& text, int& caret) {
  WidenLettersAndDigits(text, caret);
  // Measured after widening, which only lengthens the text, so only KeepCharacters' removals count
  // as a refusal.
  const std::size_t before = text.size();
  KeepCharacters(text, caret, IsNameCharacter);
  return text.size() != before;
}

void TNameForm::Build(Dialog& dialog) {
  namespace t = dialog_texts;
  dialog.caption = Tr(t::kNameCaption);
  DialogPage page;
  page.name = "TsName";
  const DialogControl prompt =
      MakeControl(DialogControlKind::kLabel, "LbPrompt", Tr(t::kNamePrompt));
  const DialogControl edit = MakeTextEdit(kEdit, name_, 2 * maxCharacters_, 200.0f);
  DialogControl reset = MakeControl(DialogControlKind::kButton, kDefault, Tr(t::kNameDefault));
  reset.sameLine = true;
  DialogControl refused = MakeControl(DialogControlKind::kLabel, kRefused, Tr(t::kNameRefused));
  refused.visible = false;
  page.controls = {prompt, edit, reset, refused};
  dialog.pages = {page};
  SetOkCancelButtons(dialog);
  dialog.SetHandler(this);
  // Runs last so OK starts disabled for an empty starting name.
  EnableOk(dialog);
}

bool TNameForm::Run(Platform& platform, PlatformEvents& sink, std::string_view defaultName,
                    std::string& target, int maxCharacters) {
  // target stays as it was unless the dialog ends on OK.
  TNameForm form{std::string(defaultName), target, maxCharacters};
  Dialog dialog;
  form.Build(dialog);
  if (platform.RunDialog(dialog, sink) != kOk) return false;
  target = form.Name();
  return true;
}

// A character the field refuses is said at once, under the field, until a good one is typed.
void TNameForm::FilterEdit(Dialog& dialog, DialogControl& control) {
  if (control.name != kEdit) return;
  const bool refused = FilterName(control.text, control.caret);
  // The note follows the latest pass only, so it hides again as soon as an edit refuses nothing.
  if (DialogControl* note = dialog.Find(kRefused)) note->visible = refused;
}

void TNameForm::OnChange(Dialog& dialog, DialogControl& control) {
  if (control.name != kEdit) return;
  name_ = control.text;
  EnableOk(dialog);
}

bool TNameForm::OnButton(Dialog& dialog, const std::string& button) {
  if (button == kDefault) {
    // False keeps the dialog open after the field is reset.
    dialog.SetText(kEdit, default_);
    return false;
  }
  // OK cannot close the dialog on an empty name, even when pressed by an input line.
  return button != kOk || !name_.empty();
}

}  // namespace halcyra
