// The game system as the statements below it reach it (GameSystem): the backlog screen, the save
// requests, the choice save and the menus' save items of this folder, and the one step that
// attaches them to an interpreter.
#pragma once

#include "script/GameSystem.h"

namespace halcyra {

class GameSystemOperations final : public GameSystem {
 public:
  bool OpenBacklog(CScript& script) override;
  bool OpenSaveLoadScreen(CScript& script, bool loadMode) override;
  int ProcessRequests(CScript& script) override;
  bool SaveChoice(CScript& script) override;
  bool HasChoiceSave() override;
  void UpdateMenuState(CScript& script, bool on) override;
  bool SaveOnExit(CScript& script) override;
};

// Registers the save statements (with `save` and `load`, which open the save/load screen, and
// the title menu `menu`) and attaches the game system to the interpreter. Every program
// that plays a game calls it at start-up, after the scenario statements are registered.
void RegisterGameSystem(CScript& script);

}  // namespace halcyra
