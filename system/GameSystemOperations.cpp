#include "system/GameSystemOperations.h"

#include "resource/CFile.h"
#include "script/CScript.h"
#include "system/BacklogScreen.h"
#include "system/SaveData.h"
#include "system/SaveRequests.h"

namespace halcyra {

bool GameSystemOperations::OpenBacklog(CScript& script) { return halcyra::OpenBacklog(script); }

int GameSystemOperations::ProcessRequests(CScript& script) {
  return halcyra::ProcessRequests(script);
}

bool GameSystemOperations::SaveChoice(CScript& script) { return SaveSlot(script, kChoiceSlot); }

bool GameSystemOperations::HasChoiceSave() {
  CFile save;
  return save.Open(SlotFileName(kChoiceSlot), FileAccess::kRead);
}

void GameSystemOperations::UpdateMenuState(CScript& script, bool on) {
  halcyra::UpdateMenuState(script, on);
}

bool GameSystemOperations::SaveOnExit(CScript& script) { return halcyra::SaveOnExit(script); }

void RegisterGameSystem(CScript& script) {
  // The operations keep no state of their own, so every interpreter shares one.
  static GameSystemOperations operations;
  RegisterSaveStatements(script);
  script.SetGameSystem(operations);
}

}  // namespace halcyra
