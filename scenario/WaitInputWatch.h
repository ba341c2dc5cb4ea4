// Notices the player's input between two frames of a wait, so that a wait going on after input
// it did not end with can tell the platform it waits again (scripted input answers each such
// report with its next line; without one, input lines after a stray click or a pointer move
// would never come).
#pragma once

#include <cstdint>

namespace halcyra {

class CScript;

class WaitInputWatch {
 public:
  // Starts watching from the input as it stands now.
  explicit WaitInputWatch(CScript& script);

  // Whether input came with the frame's poll: an input latched anew, Ctrl pressed or a pointer
  // move. Ctrl held is latched again at every poll, so only its press counts; a poll that opened
  // the context menu brought input the menu handled.
  bool InputArrived() const;
  // Takes the input as the wait left it at the end of its frame as the base of the next one.
  void Settle();

 private:
  CScript& script_;
  std::uint32_t latched_ = 0;
  bool ctrlHeld_ = false;
  int contextMenusOpened_ = 0;
  int mouseX_ = 0;
  int mouseY_ = 0;
};

}  // namespace halcyra
