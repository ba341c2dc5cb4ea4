// A sink for the window's events that does nothing with them: input taken while nobody listens,
// and the base of a sink that wants only some of the events.
#pragma once

#include "platform/Platform.h"

namespace halcyra {

class IgnoredEvents : public PlatformEvents {
 public:
  void OnKey(int, bool, bool, bool) override {}
  void OnMouseButton(MouseButton, bool, int, int) override {}
  void OnMouseMove(int, int) override {}
  void OnWheel(bool) override {}
  void OnActivate(bool) override {}
  void OnCloseRequest() override {}
  void OnPaint() override {}
};

}  // namespace halcyra
