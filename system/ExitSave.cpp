#include "system/ExitSave.h"

#include <cstdint>
#include <vector>

#include "resource/CArcFile.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "system/SaveData.h"
#include "system/SaveThumbnails.h"

namespace halcyra {
namespace {

constexpr char kTitleScriptName[] = "open";

}  // namespace

bool ExitSaveDue(CScript& script) {
  const Engine& engine = script.GetEngine();
  const GameState& state = *engine.state;
  if (!script.IsScenarioMode() || engine.titleMenuActive || engine.recollectionRunning) return false;
  // A story may begin in the title script itself (the demo's does): there the place is worth
  // keeping once the play-through has shown a line, and not before, when the title would be all
  // there is to go back to.
  return !CArcFile::SameMemberName(state.ScriptName(), kTitleScriptName) || state.backlogCount > 0;
}

bool KeepPlaceOnExit(CScript& script) {
  if (!ExitSaveDue(script)) return true;
  Engine& engine = script.GetEngine();
  // A save that failed keeps the old one, whose pictures stay with it.
  if (!SaveSlot(script, kExitSlot)) return false;
  const std::vector<std::uint32_t> capture = CaptureShownFrame(engine);
  return WriteThumbnails(engine, kExitSlot, capture.data());
}

}  // namespace halcyra
