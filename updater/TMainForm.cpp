/*
 * Builds the updater window's layout, runs its button loop and acts as the UpdateReporter for the
 * updates it starts. Run opens the window from Layout, then waits for buttons until a handler
 * returns true or any other button or the close box ends it. Both update buttons lead to
 * UpdateFolder, which makes a GameUpdater with this form as reporter. Progress, retry questions
 * and errors during the update therefore come back through ShowProgress, AskRetry and ReportError
 * into the same window. A failed update keeps the window open for another try.
 */
#include "updater/TMainForm.h"

#include "platform/files/GameFolderKey.h"
#include "updater/UpdaterTexts.h"

namespace halcyra::updater {
namespace {

// Positions and sizes in the window's client coordinates, matching kFormWidth and kFormHeight.
constexpr int kMargin = 12;
constexpr int kButtonHeight = 32;
constexpr int kButtonGap = 8;
constexpr int kFirstButtonTop = 44;

// Rows are spaced 40 apart: row 0 has top 44, row 1 has 84 and row 2 has 124. Each button is 248
// wide (272 - 2*12) and 32 high, so the last one ends at 156 inside the 177-high client.
FormButton ButtonInRow(const char* caption, int row) {
  return FormButton{caption, kMargin, kFirstButtonTop + row * (kButtonHeight + kButtonGap),
                    kFormWidth - 2 * kMargin, kButtonHeight};
}

}  // namespace

TMainForm::TMainForm(FormWindow& window, UpdateFiles& files,
                     std::span<const std::uint8_t> program, std::string configFolder,
                     const char* lockName)
    : window_(window),
      files_(files),
      program_(program),
      configFolder_(std::move(configFolder)),
      lockName_(lockName) {}

FormLayout TMainForm::Layout() {
  FormLayout layout;
  layout.caption = Tr(texts::kCaption);
  layout.width = kFormWidth;
  layout.height = kFormHeight;
  layout.label = texts::kProductLine;
  layout.labelLeft = kMargin;
  layout.labelTop = kMargin + 4;
  // Listed in FormButtonId order, the same ids Run compares WaitForButton's result against.
  layout.buttons = {ButtonInRow(Tr(texts::kUpdateButton), kBtUpdate),
                    ButtonInRow(Tr(texts::kWriteButton), kBtWrite),
                    ButtonInRow(Tr(texts::kEndButton), kBtEnd)};
  layout.defaultButton = kBtUpdate;
  return layout;
}

bool TMainForm::Run() {
  // This is the only false return; main takes it as the window failing to open.
  if (!window_.Open(Layout())) return false;
  bool closing = false;
  while (!closing) {
    switch (window_.WaitForButton()) {
      case kBtUpdate: closing = BtUpdateClick(); break;
      case kBtWrite: closing = BtWriteClick(); break;
      default: closing = true; break;  // 終了, or the window's close button
    }
  }
  // Reached however the loop ended, so the window is closed exactly once.
  window_.Close();
  return true;
}

bool TMainForm::BtUpdateClick() {
  std::string folder;
  // With no recorded folder, the error is shown and false keeps the window open so the person can
  // pick a folder instead.
  if (!GameFolderKey(configFolder_).Read(folder)) {
    ShowBox(Tr(texts::kNoGameFolder), Tr(texts::kErrorCaption), MessageBoxIcon::kError);
    return false;
  }
  return UpdateFolder(folder);
}

// The picker starts in the folder the key file names, where the game most likely is.
bool TMainForm::BtWriteClick() {
  std::string recorded;
  GameFolderKey(configFolder_).Read(recorded);
  const std::optional<std::string> folder =
      window_.BrowseForFolder(Tr(texts::kChooseFolder), recorded);
  // A dismissed picker gives no value and keeps the window open. A picked folder gains a trailing
  // separator, while the key file's folder in BtUpdateClick is passed unchanged.
  return folder && UpdateFolder(FolderWithSeparator(*folder));
}

bool TMainForm::UpdateFolder(const std::string& folder) {
  // A new updater for each click, borrowing the form's files, program and lock name.
  GameUpdater updater(files_, *this, program_, lockName_);
  switch (updater.UpdateGame(folder)) {
    case UpdateOutcome::kUpdated:
      ShowBox(Tr(texts::kUpdated), Tr(texts::kInformationCaption), MessageBoxIcon::kInformation);
      return true;
    // Giving up at the retry question closes the window just as success does.
    case UpdateOutcome::kCancelled: return true;
    case UpdateOutcome::kFailed: break;
  }
  return false;
}

void TMainForm::ShowProgress(std::string_view text) {
  window_.SetLabel(text);
  // Refreshed at once because the update's next step may block before the window would redraw by
  // itself.
  window_.Refresh();
}

bool TMainForm::AskRetry(std::string_view question) {
  MessageBoxRequest request;
  request.text = question;
  request.caption = Tr(texts::kErrorCaption);
  request.buttons = MessageBoxButtons::kRetryCancel;
  request.icon = MessageBoxIcon::kError;
  // Only Retry counts as trying again; any other answer gives up.
  return window_.ShowMessageBox(request) == MessageBoxResult::kRetry;
}

void TMainForm::ReportError(std::string_view message) {
  ShowBox(message, Tr(texts::kErrorCaption), MessageBoxIcon::kError);
}

void TMainForm::ShowBox(std::string_view text, std::string_view caption, MessageBoxIcon icon) {
  MessageBoxRequest request;
  request.text = text;
  request.caption = caption;
  request.icon = icon;
  // The box's answer is ignored.
  window_.ShowMessageBox(request);
}

}  // namespace halcyra::updater
