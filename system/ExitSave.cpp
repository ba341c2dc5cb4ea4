#include "system/ExitSave.h"

#include <cstdint>
#include <vector>

#include "script/CScript.h"
#include "script/Engine.h"
#include "system/SaveData.h"
#include "system/SaveThumbnails.h"

namespace halcyra {

bool KeepPlaceOnExit(CScript& script) {
  if (!ExitSaveDue(script)) return true;
  Engine& engine = script.GetEngine();
  // A save that failed keeps the old one, whose pictures stay with it.
  if (!SaveSlot(script, kExitSlot)) return false;
  const std::vector<std::uint32_t> capture = CaptureShownFrame(engine);
  return WriteThumbnails(engine, kExitSlot, capture.data());
}

}  // namespace halcyra
