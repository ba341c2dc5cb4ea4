/*
 * Detects input between wait frames by comparing the engine's input with a snapshot of latched
 * bits, Ctrl held, pointer position and context-menu count. The constructor takes the first
 * snapshot; each frame calls InputArrived, then Settle.
 */
#include "scenario/WaitInputWatch.h"

#include "script/CScript.h"
#include "script/Engine.h"

namespace halcyra {

WaitInputWatch::WaitInputWatch(CScript& script) : script_(script) { Settle(); }

bool WaitInputWatch::InputArrived() const {
  const Engine& engine = script_.GetEngine();
  // Once a context menu has opened, the answer is false whatever else changed.
  if (engine.contextMenusOpened != contextMenusOpened_) return false;
  const InputState& input = engine.input;
  const std::uint32_t newLatches = input.Latched() & ~latched_ & ~std::uint32_t{kInputSkip};
  const bool ctrlPressed = input.IsHeld(kInputSkip) && !ctrlHeld_;
  const bool moved = script_.MouseX() != mouseX_ || script_.MouseY() != mouseY_;
  return newLatches != 0 || ctrlPressed || moved;
}

void WaitInputWatch::Settle() {
  const Engine& engine = script_.GetEngine();
  const InputState& input = engine.input;
  latched_ = input.Latched();
  ctrlHeld_ = input.IsHeld(kInputSkip);
  mouseX_ = script_.MouseX();
  mouseY_ = script_.MouseY();
  contextMenusOpened_ = engine.contextMenusOpened;
}

}  // namespace halcyra
