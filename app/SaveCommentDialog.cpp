/*
 * Answers the comment question by running TComForm with the borrowed platform and sink.
 */
#include "app/SaveCommentDialog.h"

#include "app/TComForm.h"

namespace halcyra {

bool SaveCommentDialog::AskComment(std::string& comment) { return TComForm::Run(platform_, sink_, comment); }

}  // namespace halcyra
