/*
 * Answers the context menu's questions about the screen from engine fields and the game state's
 * window-off flag. It carries out the menu's requests by setting engine request flags or by
 * calling the script, save/load and window functions.
 */
#include "app/ScenarioMenuOperations.h"

#include "scenario/Choices.h"
#include "scenario/KeyWait.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "system/SaveLoadScreen.h"

namespace halcyra {
namespace {

constexpr int kStandardPlace = -10000;  // MoveWindow: back to x 0 and y 423

}  // namespace

bool ScenarioMenuOperations::BacklogOpen() const { return engine_.backlogOpen; }

bool ScenarioMenuOperations::SaveLoadOpen() const { return SaveLoadScreenOpen(); }

bool ScenarioMenuOperations::MessageWindowShown() const { return engine_.message.windowShown; }

bool ScenarioMenuOperations::MessageWindowSwitchedOff() const {
  return engine_.state->flags[GameState::kWindowOffFlag] != 0;
}

void ScenarioMenuOperations::NextChoice() {
  // script_ refers to the owner's pointer itself, so an interpreter made or dropped after
  // construction is seen here; while there is none, the request does nothing.
  if (script_ != nullptr) halcyra::NextChoice(*script_);
}

void ScenarioMenuOperations::CloseBacklog() { engine_.logCloseRequest = true; }

void ScenarioMenuOperations::CloseSaveLoad() { RequestSaveLoadClose(); }

void ScenarioMenuOperations::MoveWindowToStandardPlace() {
  if (engine_.sprites != nullptr) MoveWindow(engine_, kStandardPlace, kStandardPlace);
}

}  // namespace halcyra
