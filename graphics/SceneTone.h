// What both renderers lay over the composed scene, as the caller gives it for each frame: the
// letterbox bars and the two darkenings. All 0 lays nothing.
#pragma once

namespace halcyra {

struct SceneTone {
  // Letterbox: with a top of at least 1, the top rows (8 per unit) and every row from the bottom
  // start (8 per unit) down are black.
  int topMaskUnits = 0;
  int bottomMaskStartUnits = 0;
  // The page-mode darkening, 1..255 (0 none), applied before the brightness.
  int darkness = 0;
  // The screen brightness, -128..127: the frame is darkened by twice it (0 none).
  int brightness = 0;
};

}  // namespace halcyra
