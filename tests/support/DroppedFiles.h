// Small files of each kind a writer drops on the game window: a bitmap, a flat PSD document and
// a short WAVE, as their bytes.
#pragma once

#include <cstdint>
#include <string>

namespace halcyra::testing {

// A 2 x 2 bitmap, 24 bits.
std::string SmallBitmap();
// A three-channel document of one colour (0xRRGGBB), width x height.
std::string FlatDocument(int width, int height, std::uint32_t colour = 0x808080);
// A mono 16-bit PCM WAVE of a quiet tone, frames long at 22050 Hz.
std::string ToneWave(int frames = 2205);

}  // namespace halcyra::testing
