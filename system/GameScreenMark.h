// Marks, for as long as it lives, whether one of the game's own screens (options, extras,
// backlog, save/load) is what the player faces: the right button then leaves that screen as
// Escape does, instead of opening the context menu. A recollection replay is the game again, so
// it clears the mark for its length. The mark it found comes back when it ends.
#pragma once

namespace halcyra {

class GameScreenMark {
 public:
  explicit GameScreenMark(bool screenOpen);
  ~GameScreenMark();
  GameScreenMark(const GameScreenMark&) = delete;
  GameScreenMark& operator=(const GameScreenMark&) = delete;

  // Whether a game screen runs now.
  static bool ScreenOpen();

 private:
  bool before_;
};

}  // namespace halcyra
