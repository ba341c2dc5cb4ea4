// Comparing screenshots a rectangle at a time.
#pragma once

#include <cstddef>

#include "platform/codecs/PngFile.h"

namespace halcyra::testing {

// A rectangle of a shot: left and top inside, right and bottom just outside.
struct Area {
  int left, top, right, bottom;
};

// The pixels of an area that differ between two shots; -1 when the shots differ in size or are
// empty.
inline int DifferingPixels(const PngImage& a, const PngImage& b, const Area& area) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return -1;
  int differing = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * a.width + x;
      differing += a.pixels[at] != b.pixels[at] ? 1 : 0;
    }
  }
  return differing;
}

}  // namespace halcyra::testing
