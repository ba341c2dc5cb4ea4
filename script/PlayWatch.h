// What a test runner needs to walk a game without a player: it sees every statement before it
// runs and answers the choices and the title menu. Play never attaches one; the engine then
// waits for the player as usual.
#pragma once

namespace halcyra {

class CScript;
struct ChoiceRegistry;

class PlayWatch {
 public:
  virtual ~PlayWatch() = default;

  // Before each statement, its word in script.Token() and its line in script.Reader(); also at
  // the end of the script's text, where the word is empty.
  virtual void StatementReached(CScript& script) = 0;
  // The position (from 0) among the shown choices to take at once, or -1 to wait for the player.
  virtual int ChoiceToTake(const ChoiceRegistry& choices) = 0;
  // Whether the title menu starts a new game at once instead of waiting for the player.
  virtual bool StartsFromTitle() = 0;
};

}  // namespace halcyra
