// What the player's screens (save/load screen, title menu) ask of the program above them: the
// comment dialog of a save and the close of the main window. The program attaches one at
// start-up (AttachPlayerScreenHost); without one the proposed comment is taken as is and the
// title menu's end entry does nothing.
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
};

// The host every player screen of the program uses; null detaches it. Borrowed.
void AttachPlayerScreenHost(PlayerScreenHost* host);
// The attached host, or null.
PlayerScreenHost* AttachedPlayerScreenHost();

}  // namespace halcyra
