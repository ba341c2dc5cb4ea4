#include "system/GameSystemOperations.h"

#include "resource/CFile.h"
#include "script/CScript.h"
#include "system/BacklogScreen.h"
#include "system/SaveData.h"
#include "system/SaveLoadScreen.h"
#include "system/SaveRequests.h"
#include "system/TitleMenu.h"

namespace halcyra {
namespace {

// `save` and `load`: the screen in its mode; after a load the run goes on from the slot.
bool SaveStatement(CScript& script) {
  SaveLoadScreen(script, false);
  return !script.IsClosing();
}

bool LoadStatement(CScript& script) {
  SaveLoadScreen(script, true);
  return !script.IsClosing();
}

}  // namespace

bool GameSystemOperations::OpenBacklog(CScript& script) { return halcyra::OpenBacklog(script); }

bool GameSystemOperations::OpenSaveLoadScreen(CScript& script, bool loadMode) {
  return SaveLoadScreen(script, loadMode);
}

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
  script.SetStatementHandler("save", SaveStatement);
  script.SetStatementHandler("load", LoadStatement);
  script.SetStatementHandler("menu", TitleMenu);
  script.SetGameSystem(operations);
}

}  // namespace halcyra
