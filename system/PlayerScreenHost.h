// What the player's screens (save/load screen, title menu, option screen) ask of the program
// above them: the comment dialog of a save, the close of the main window, and the option screen's
// dialogs, display mode and settings file. The program attaches one at start-up
// (AttachPlayerScreenHost); without one the proposed comment is taken as is and the title menu's
// end entry does nothing. A host that offers no dialogs or display modes keeps the defaults
// below: the option screen's buttons for them then change nothing.
#pragma once

#include <string>

namespace halcyra {

class PlayerScreenHost {
 public:
  virtual ~PlayerScreenHost() = default;
  // Shows comment (Shift-JIS) for editing; true with the edited text on OK, false on Cancel.
  virtual bool AskComment(std::string& comment) = 0;
  // Closes the main window the way its close button does (asking first).
  virtual void CloseProgram() = 0;
  // Shows or hides the menu item that leaves a recollection for the extras ("メニューに戻る(&R)").
  virtual void ShowReplayExit(bool shown) = 0;

  // The font dialog of the main menu's font item.
  virtual void ChooseFont() {}
  // The main menu's return-to-title item: asks, and on yes the frame loop goes back to the title.
  virtual void AskReturnToTitle() {}
  // The hero-name dialog over name (Shift-JIS); true on OK with the new name in it.
  virtual bool EditHeroName(std::string&) { return false; }
  // The game shows in a window (false: full screen), and switching between the two.
  virtual bool IsWindowed() const { return true; }
  virtual void SetWindowed(bool) {}
  // Writes the settings file; false when it could not be written.
  virtual bool WriteSettings() { return false; }
};

// The host every player screen of the program uses; null detaches it. Borrowed.
void AttachPlayerScreenHost(PlayerScreenHost* host);
// The attached host, or null.
PlayerScreenHost* AttachedPlayerScreenHost();

}  // namespace halcyra
