#include "app/PlayerScreenDialogs.h"

#include "app/TComForm.h"
#include "app/TMainForm.h"
#include "app/TNameForm.h"
#include "app/TOptionForm.h"
#include "config/Settings.h"

namespace halcyra {

bool PlayerScreenDialogs::AskComment(std::string& comment) { return TComForm::Run(platform_, form_, comment); }

void PlayerScreenDialogs::CloseProgram() { form_.OnCloseRequest(); }

void PlayerScreenDialogs::ChooseFont() { form_.ExecuteMenuItem(MenuItemId::kMnFont); }

void PlayerScreenDialogs::AskReturnToTitle() { form_.ExecuteMenuItem(MenuItemId::kMnTitle); }

bool PlayerScreenDialogs::EditHeroName(std::string& name) {
  return TNameForm::Run(platform_, form_, Settings::User{}.name, name, TOptionForm::kHeroNameCharacters);
}

bool PlayerScreenDialogs::IsWindowed() const { return form_.WindowItemChecked(); }

void PlayerScreenDialogs::SetWindowed(bool windowed) {
  form_.ExecuteMenuItem(windowed ? MenuItemId::kMnWindow : MenuItemId::kMnFull16);
}

bool PlayerScreenDialogs::WriteSettings() { return form_.WriteSettings(); }

void PlayerScreenDialogs::ShowReplayExit(bool shown) { menu_.Item(MenuItemId::kMnKaisouExit).visible = shown; }

}  // namespace halcyra
