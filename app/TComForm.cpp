/*
 * Holds the comment being edited and builds its dialog page. Run makes a form from the caller's
 * comment, runs the dialog and copies the edited comment back only on OK. FilterEdit keeps the
 * field within the rule on every edit, and OnChange then copies the field into the form.
 */
#include "app/TComForm.h"

#include <algorithm>

#include "app/DialogTexts.h"
#include "app/EditFilter.h"
#include "app/FormParts.h"

namespace halcyra {
namespace {

bool IsNotBackslash(std::string_view character) { return character != "\\"; }

}  // namespace

TComForm::TComForm(std::string comment) : comment_(std::move(comment)) {
  // The comment from the save is filtered too, with the caret at its end.
  int caret = static_cast<int>(comment_.size());
  FilterComment(comment_, caret);
}

void TComForm::FilterComment(std::string& text, int& caret) {
  KeepCharacters(text, caret, IsNotBackslash);
  // Cutting comes after the backslashes go, so the limit counts only kept bytes; the caret is then
  // clamped to the shortened text.
  text.resize(CutShiftJis(text, kMaxBytes).size());
  caret = std::min(caret, static_cast<int>(text.size()));
}

void TComForm::Build(Dialog& dialog) {
  namespace t = dialog_texts;
  dialog.caption = Tr(t::kCommentCaption);
  DialogPage page;
  page.name = "TsComment";
  const DialogControl prompt =
      MakeControl(DialogControlKind::kLabel, "LbPrompt", Tr(t::kCommentPrompt));
  const DialogControl edit = MakeTextEdit(kEdit, comment_, kMaxBytes, 480.0f);
  const DialogControl note =
      MakeControl(DialogControlKind::kLabel, "LbCancelNote", Tr(t::kCommentCancelNote));
  page.controls = {prompt, edit, note};
  dialog.pages = {page};
  SetOkCancelButtons(dialog);
  dialog.SetHandler(this);
}

bool TComForm::Run(Platform& platform, PlatformEvents& sink, std::string& comment) {
  // A fresh form each time means a cancelled edit leaves the caller's comment untouched.
  TComForm form{comment};
  Dialog dialog;
  form.Build(dialog);
  if (platform.RunDialog(dialog, sink) != kOk) return false;
  comment = form.Comment();
  return true;
}

void TComForm::FilterEdit(Dialog&, DialogControl& control) {
  if (control.name == kEdit) FilterComment(control.text, control.caret);
}

void TComForm::OnChange(Dialog&, DialogControl& control) {
  if (control.name != kEdit) return;
  comment_ = control.text;
}

}  // namespace halcyra
