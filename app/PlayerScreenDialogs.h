// What the player's screens ask of the main window: the comment and hero-name dialogs over the
// game window, the main menu's font, title and replay exit items, the display mode, the settings
// file and the close of the window. The main window owns one and attaches it at start-up.
#pragma once

#include <string>

#include "app/MainMenu.h"
#include "platform/Platform.h"
#include "system/PlayerScreenHost.h"

namespace halcyra {

class TMainForm;

class PlayerScreenDialogs final : public PlayerScreenHost {
 public:
  // platform, form (the main window, which paints the screen under the dialogs, runs the menu
  // items and closes) and menu (the main window's, whose replay exit item shows) are borrowed.
  PlayerScreenDialogs(Platform& platform, TMainForm& form, MainMenu& menu)
      : platform_(platform), form_(form), menu_(menu) {}

  bool AskComment(std::string& comment) override;
  void CloseProgram() override;
  void ShowReplayExit(bool shown) override;
  void ChooseFont() override;
  void AskReturnToTitle() override;
  bool EditHeroName(std::string& name) override;
  bool IsWindowed() const override;
  void SetWindowed(bool windowed) override;
  bool WriteSettings() override;

 private:
  Platform& platform_;
  TMainForm& form_;
  MainMenu& menu_;
};

}  // namespace halcyra
