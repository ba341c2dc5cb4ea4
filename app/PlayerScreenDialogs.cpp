/*
 * Forwards the comment question to TComForm::Run and the close request to the main window's sink.
 */
#include "app/PlayerScreenDialogs.h"

#include "app/TComForm.h"

namespace halcyra {

bool PlayerScreenDialogs::AskComment(std::string& comment) { return TComForm::Run(platform_, sink_, comment); }

void PlayerScreenDialogs::CloseProgram() { sink_.OnCloseRequest(); }

}  // namespace halcyra
