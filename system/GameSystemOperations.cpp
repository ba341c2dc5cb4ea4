#include "system/GameSystemOperations.h"

#include "resource/CFile.h"
#include "script/CScript.h"
#include "system/BacklogScreen.h"
#include "system/ExitSave.h"
#include "system/OptionScreen.h"
#include "system/SaveData.h"
#include "system/SaveLoadScreen.h"
#include "system/SaveRequests.h"
#include "system/TitleMenu.h"

namespace halcyra {
namespace {

// `save`, `load` and `menu` take their word before the screen runs, so that the script goes on
// after them (or from the slot a load put it at) rather than opening the screen again.
bool SaveStatement(CScript& script) {
  script.ConsumeToken();
  SaveLoadScreen(script, false);
  return !script.IsClosing();
}

bool LoadStatement(CScript& script) {
  script.ConsumeToken();
  SaveLoadScreen(script, true);
  return !script.IsClosing();
}

bool MenuStatement(CScript& script) {
  script.ConsumeToken();
  return TitleMenu(script);
}

}  // namespace

bool GameSystemOperations::OpenBacklog(CScript& script) { return halcyra::OpenBacklog(script); }

bool GameSystemOperations::OpenSaveLoadScreen(CScript& script, bool loadMode) {
  return SaveLoadScreen(script, loadMode);
}

bool GameSystemOperations::OpenOptionScreen(CScript& script) { return OptionScreen(script); }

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

bool GameSystemOperations::SaveOnExit(CScript& script) { return KeepPlaceOnExit(script); }

bool GameSystemOperations::WriteSystemData(CScript& script) { return halcyra::WriteSystemData(script); }

void RegisterGameSystem(CScript& script) {
  // The operations keep no state of their own, so every interpreter shares one.
  static GameSystemOperations operations;
  RegisterSaveStatements(script);
  script.SetStatementHandler("save", SaveStatement);
  script.SetStatementHandler("load", LoadStatement);
  script.SetStatementHandler("menu", MenuStatement);
  script.SetGameSystem(operations);
}

}  // namespace halcyra
