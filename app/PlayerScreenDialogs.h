// What the player's screens ask of the main window: the comment dialog (TComForm) over the game
// window, and the close of the window. The main window owns one and attaches it at start-up.
#pragma once

#include <string>

#include "app/MainMenu.h"
#include "platform/Platform.h"
#include "system/PlayerScreenHost.h"

namespace halcyra {

class PlayerScreenDialogs final : public PlayerScreenHost {
 public:
  // platform and sink (the main window, which paints the screen under the dialog and closes) are
  // borrowed.
  PlayerScreenDialogs(Platform& platform, PlatformEvents& sink, MainMenu& menu)
      : platform_(platform), sink_(sink), menu_(menu) {}

  bool AskComment(std::string& comment) override;
  void CloseProgram() override;
  void ShowReplayExit(bool shown) override;

 private:
  Platform& platform_;
  PlatformEvents& sink_;
  MainMenu& menu_;
};

}  // namespace halcyra
