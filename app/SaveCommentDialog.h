// The save/load screen's comment question answered by the comment dialog (TComForm) over the
// game window. The main window owns one and attaches it at start-up.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "system/SaveLoadScreen.h"

namespace halcyra {

class SaveCommentDialog final : public SaveCommentPrompt {
 public:
  // platform and sink (the main window, which paints the screen under the dialog) are borrowed.
  SaveCommentDialog(Platform& platform, PlatformEvents& sink) : platform_(platform), sink_(sink) {}

  bool AskComment(std::string& comment) override;

 private:
  Platform& platform_;
  PlatformEvents& sink_;
};

}  // namespace halcyra
