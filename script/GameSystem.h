// What the statements ask of the game system above them: the backlog screen, the player's save
// requests at the end of a wait, the save kept before a choice's result and the menus' save
// items. The game system implements it and attaches it to the interpreter at start-up
// (CScript::SetGameSystem); an interpreter without one has no backlog, carries out no save
// request and saves nothing, so that a statement can be tried on its own.
#pragma once

namespace halcyra {

class CScript;

// What ProcessRequests did, for the waiting statement.
enum RequestResult : int {
  kRequestNone = 0,
  kRequestPositionChanged = 1,  // a save was loaded: the wait ends and play goes on from it
  kRequestAdvance = 2,          // fast-forward mode: the wait ends at once
};

class GameSystem {
 public:
  virtual ~GameSystem() = default;

  // Runs the backlog screen until the player leaves it. True when play resumed from an entry or
  // a return to the title was carried out, so that the waiting statement ends; false when
  // nothing is logged or the program ends meanwhile.
  virtual bool OpenBacklog(CScript& script) = 0;

  // Runs the save/load screen until the player leaves it; true only when a slot was loaded, so
  // that the waiting statement ends and play goes on from the slot.
  virtual bool OpenSaveLoadScreen(CScript& script, bool loadMode) = 0;

  // Carries out one pending save request of the player (quick save, quick load, return to the
  // last choice, or the fast-forward stop) and clears it; a RequestResult.
  virtual int ProcessRequests(CScript& script) = 0;

  // Keeps the state before a choice's result in the choice slot, so that returning to the last
  // choice asks the same question again. False when the write failed (already reported).
  virtual bool SaveChoice(CScript& script) = 0;
  // A choice slot exists to return to.
  virtual bool HasChoiceSave() = 0;

  // The menus' save items as a wait begins (on) and ends (off).
  virtual void UpdateMenuState(CScript& script, bool on) = 0;

  // The exit save, written when play is left for the title or the program ends (nothing while
  // the title script runs). False when the write failed (already reported).
  virtual bool SaveOnExit(CScript& script) = 0;
};

}  // namespace halcyra
