#include "app/PlayerScreenDialogs.h"

#include "app/TComForm.h"

namespace halcyra {

bool PlayerScreenDialogs::AskComment(std::string& comment) { return TComForm::Run(platform_, sink_, comment); }

void PlayerScreenDialogs::CloseProgram() { sink_.OnCloseRequest(); }

void PlayerScreenDialogs::ShowReplayExit(bool shown) { menu_.Item(MenuItemId::kMnKaisouExit).visible = shown; }

}  // namespace halcyra
