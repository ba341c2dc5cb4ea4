// A sink for the window's events that does nothing with them: the game behind a dialog or a box
// in tests that run one without a main window.
#pragma once

#include "platform/window/IgnoredEvents.h"

namespace halcyra::testing {

class IgnoredEvents : public halcyra::IgnoredEvents {
 public:
  void OnPaint() override { ++paints; }

  int paints = 0;  // how often the screen was asked to be painted
};

}  // namespace halcyra::testing
