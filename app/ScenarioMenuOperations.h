// The menu operations the scenario carries out itself: the screen states the context menu is
// prepared from, the move to the next choice, closing the backlog and putting the message
// window back in its place, closing the save/load screen. The operations it does not override
// keep MenuOperations' defaults.
#pragma once

#include <memory>

#include "app/MenuOperations.h"

namespace halcyra {

class CScript;
struct Engine;

class ScenarioMenuOperations : public MenuOperations {
 public:
  // script is the window's interpreter, which exists only while the game runs.
  ScenarioMenuOperations(Engine& engine, const std::unique_ptr<CScript>& script)
      : engine_(engine), script_(script) {}

  bool BacklogOpen() const override;
  bool SaveLoadOpen() const override;
  bool MessageWindowShown() const override;
  bool MessageWindowSwitchedOff() const override;
  void NextChoice() override;
  void CloseBacklog() override;
  void CloseSaveLoad() override;
  void MoveWindowToStandardPlace() override;

 private:
  Engine& engine_;
  const std::unique_ptr<CScript>& script_;
};

}  // namespace halcyra
