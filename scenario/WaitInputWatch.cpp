#include "scenario/WaitInputWatch.h"

#include "script/CScript.h"
#include "script/Engine.h"

namespace halcyra {

WaitInputWatch::WaitInputWatch(CScript& script) : script_(script) { Settle(); }

bool WaitInputWatch::InputArrived() const {
  const InputState& input = script_.GetEngine().input;
  const std::uint32_t newLatches = input.Latched() & ~latched_ & ~std::uint32_t{kInputSkip};
  const bool ctrlPressed = input.IsHeld(kInputSkip) && !ctrlHeld_;
  const bool moved = script_.MouseX() != mouseX_ || script_.MouseY() != mouseY_;
  return newLatches != 0 || ctrlPressed || moved;
}

void WaitInputWatch::Settle() {
  const InputState& input = script_.GetEngine().input;
  latched_ = input.Latched();
  ctrlHeld_ = input.IsHeld(kInputSkip);
  mouseX_ = script_.MouseX();
  mouseY_ = script_.MouseY();
}

}  // namespace halcyra
