// The window side of a display that shows nothing: frames are composed and dropped, for tests
// that read the composed frame themselves.
#pragma once

#include "graphics/CDIB.h"

namespace halcyra::testing {

class NullPainter : public ScreenPainter {
 public:
  void PaintScreen() override {}
};

}  // namespace halcyra::testing
