#include "app/GameMenuOperations.h"

#include "app/DialogTexts.h"
#include "app/FontChooserForm.h"
#include "app/MenuTexts.h"
#include "app/StartUpTexts.h"
#include "app/THelpForm.h"
#include "app/TMainForm.h"
#include "platform/DesktopOpen.h"
#include "platform/FileSystem.h"

namespace halcyra {
namespace {

constexpr char kDefaultSettings[] = "Default.ini";
constexpr char kManualFile[] = "manual.html";

}  // namespace

void GameMenuOperations::ShowOptions() {
  TOptionForm form(engine_, platform_, form_, *this,
                   {form_.SettingsPath(), form_.GameFolder() + "/" + kDefaultSettings, form_.GameFolder()});
  form.Run();
}

void GameMenuOperations::ShowKeyHelp() { THelpForm::Run(platform_, form_); }

bool GameMenuOperations::RunFontDialog(FontChoice& choice) {
  return FontChooserForm::Run(platform_, form_, choice);
}

bool GameMenuOperations::OpenHomePage(std::string_view address) {
  return OpenWithDesktop(std::string(address));
}

// "%s\n%s\n%s\n%s\n\n%s": the title, the version, the maker's two lines and an empty last line.
void GameMenuOperations::ShowAbout() {
  namespace t = dialog_texts;
  MessageBoxRequest box;
  box.caption = t::kVersionCaption;
  box.text = std::string(t::kVersionTitle) + "\n" + t::kVersionCaption + "\n" + t::kMakerLine1 +
             "\n" + t::kMakerLine2 + "\n\n";
  box.icon = MessageBoxIcon::kInformation;
  platform_.ShowMessageBox(box);
}

void GameMenuOperations::OpenManual() {
  if (OpenWithDesktop(form_.GameFolder() + "/" + kManualFile)) return;
  MessageBoxRequest box;
  box.caption = texts::kErrorCaption;
  box.text = menu_texts::kLaunchError;
  box.icon = MessageBoxIcon::kError;
  platform_.ShowMessageBox(box);
}

void GameMenuOperations::ApplyScreenScaling() {
  platform_.SetScaling(engine_.settings.screen.scaling == 1);
}

void GameMenuOperations::ApplyCursor() {
  const Settings::Mouse& mouse = engine_.settings.mouse;
  const bool fromFile = mouse.type == 1 && !mouse.name.empty();
  std::string error;
  if (platform_.SetCursorFile(fromFile ? HostPath(mouse.name) : std::string(), error)) return;
  MessageBoxRequest box;
  box.caption = texts::kErrorCaption;
  box.text = std::string(dialog_texts::kCursorUnreadable) + "\n" + mouse.name + "\n" + error;
  box.icon = MessageBoxIcon::kWarning;
  platform_.ShowMessageBox(box);
}

bool GameMenuOperations::IsWindowMode() const {
  return engine_.display == nullptr || engine_.display->IsWindowMode();
}

void GameMenuOperations::ApplyDisplayMode(bool windowed) {
  if (engine_.display == nullptr) return;
  engine_.display->SetScreenMode(windowed, TMainForm::kClientWidth, TMainForm::kClientHeight, 32);
  form_.SetDisplayMode(engine_.display->IsWindowMode(), true);
}

}  // namespace halcyra
