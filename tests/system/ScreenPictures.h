// Small pictures for the tests of the full-screen loops: buttons whose pixels are opaque only in
// a band of columns (so that per-pixel hit tests pick one of several strips placed at one point)
// and plain backgrounds.
#pragma once

#include <string>

#include "tests/graphics/GraphicsFixtures.h"

namespace halcyra::testing {

// A PSD of cells cells whose pixels are opaque in columns [opaqueLeft, opaqueRight) only.
inline std::string ButtonPsd(int width, int height, int cells, int opaqueLeft, int opaqueRight) {
  PsdDocument document;
  document.channels = 4;
  document.width = width;
  document.height = height;
  document.layerSection = true;
  document.storedLayerCount = -cells;
  const Bytes colour(static_cast<std::size_t>(width * height), 120);
  Bytes alpha;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) alpha.push_back(x >= opaqueLeft && x < opaqueRight ? 255 : 0);
  }
  for (int cell = 0; cell < cells; ++cell) {
    document.layers.push_back({0, 0, height, width,
                               {{0, RawBlock(colour)},
                                {1, RawBlock(colour)},
                                {2, RawBlock(colour)},
                                {-1, RawBlock(alpha)}}});
  }
  document.merged = RawBlock(Bytes(static_cast<std::size_t>(4 * width * height), 0));
  const Bytes bytes = MakePsd(document);
  return std::string(bytes.begin(), bytes.end());
}

inline std::string BlackBmp(int width, int height) {
  const Bytes bmp = MakeBmp(width, height, 24, 0, {},
                                     Bytes(static_cast<std::size_t>(((width * 3 + 3) & ~3) * height), 0));
  return std::string(bmp.begin(), bmp.end());
}

}  // namespace halcyra::testing
