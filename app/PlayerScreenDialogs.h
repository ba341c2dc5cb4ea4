// What the player's screens ask of the main window: the comment dialog (TComForm) over the game
// window, and the close of the window. The main window owns one and attaches it at start-up.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "system/PlayerScreenHost.h"

namespace halcyra {

class PlayerScreenDialogs final : public PlayerScreenHost {
 public:
  // platform and sink (the main window, which paints the screen under the dialog and closes) are
  // borrowed.
  PlayerScreenDialogs(Platform& platform, PlatformEvents& sink) : platform_(platform), sink_(sink) {}

  bool AskComment(std::string& comment) override;
  void CloseProgram() override;

 private:
  Platform& platform_;
  PlatformEvents& sink_;
};

}  // namespace halcyra
