// What one sprite puts on the screen in one frame, as far as the display needs to know whether
// the frame differs from the one before: where it lands and everything that decides its pixels.
// Two equal footprints draw the same pixels; the picture's own changes between two revisions are
// asked of the picture (CDIBitmap::ChangedSince).
#pragma once

#include <cstdint>

#include "platform/window/ScreenRect.h"

namespace halcyra {

class CDIBitmap;

struct SpriteFootprint {
  bool drawn = false;  // some of it reaches the screen this frame
  // Its drawing depends on more than the pixels under its rectangle (scaled, rotated, mosaic,
  // wrapping, particles): the frame that shows it is composed whole.
  bool wholeScreen = false;
  ScreenRect rect;  // the screen pixels it covers, cut to the screen
  int originX = 0;  // where the picture's top-left corner lands, cut or not
  int originY = 0;
  const CDIBitmap* picture = nullptr;
  std::uint64_t revision = 0;
  int frame = 0;
  int brightness = 255;
  int opacity = 255;
  int mosaic = 0;
  bool mono = false;
  bool alpha = false;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float angle = 0.0f;
  int anchor = 0;
  int rotationCentre = 0;

  bool operator==(const SpriteFootprint&) const = default;
};

}  // namespace halcyra
