// A sink for the window's events that does nothing with them: the game behind a dialog or a box
// in tests that run one without a main window.
#pragma once

#include "platform/Platform.h"

namespace halcyra::testing {

class IgnoredEvents : public PlatformEvents {
 public:
  void OnKey(int, bool, bool, bool) override {}
  void OnMouseButton(MouseButton, bool, int, int) override {}
  void OnMouseMove(int, int) override {}
  void OnWheel(bool) override {}
  void OnActivate(bool) override {}
  void OnCloseRequest() override {}
  void OnPaint() override { ++paints; }

  int paints = 0;  // how often the screen was asked to be painted
};

}  // namespace halcyra::testing
