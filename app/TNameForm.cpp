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
  name_.resize(CutShiftJis(name_, static_cast<std::size_t>(2 * maxCharacters_)).size());
}

void TNameForm::FilterName(std::string& text, int& caret) {
  KeepCharacters(text, caret, IsNameCharacter);
}

void TNameForm::Build(Dialog& dialog) {
  namespace t = dialog_texts;
  dialog.caption = t::kNameCaption;
  DialogPage page;
  page.name = "TsName";
  const DialogControl prompt = MakeControl(DialogControlKind::kLabel, "LbPrompt", t::kNamePrompt);
  const DialogControl edit = MakeTextEdit(kEdit, name_, 2 * maxCharacters_, 200.0f);
  DialogControl reset = MakeControl(DialogControlKind::kButton, kDefault, t::kNameDefault);
  reset.sameLine = true;
  page.controls = {prompt, edit, reset};
  dialog.pages = {page};
  SetOkCancelButtons(dialog);
  dialog.SetHandler(this);
  EnableOk(dialog);
}

bool TNameForm::Run(Platform& platform, PlatformEvents& sink, std::string_view defaultName,
                    std::string& target, int maxCharacters) {
  TNameForm form{std::string(defaultName), target, maxCharacters};
  Dialog dialog;
  form.Build(dialog);
  if (platform.RunDialog(dialog, sink) != kOk) return false;
  target = form.Name();
  return true;
}

void TNameForm::FilterEdit(Dialog&, DialogControl& control) {
  if (control.name == kEdit) FilterName(control.text, control.caret);
}

void TNameForm::OnChange(Dialog& dialog, DialogControl& control) {
  if (control.name != kEdit) return;
  name_ = control.text;
  EnableOk(dialog);
}

bool TNameForm::OnButton(Dialog& dialog, const std::string& button) {
  if (button == kDefault) {
    dialog.SetText(kEdit, default_);
    return false;
  }
  // OK cannot close the dialog on an empty name, even when pressed by an input line.
  return button != kOk || !name_.empty();
}

}  // namespace halcyra
