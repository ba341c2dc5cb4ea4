// Windows cursor files built byte by byte, for the cursor reader's tests and fuzz seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halcyra::testing {

// Little-endian numbers appended to bytes.
void Put16(std::string& bytes, std::uint32_t value);
void Put32(std::string& bytes, std::uint32_t value);

// A bitmap as cursor files hold it: the header with the doubled height, the palette, the colour
// rows and the AND mask rows, each padded to four bytes and bottom row first.
std::string Bitmap(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                   const std::string& colourRows, const std::string& maskRows);

// A cursor (type 2) or icon (type 1) file of one 2 x 2 image with its hot spot.
std::string CursorFile(const std::string& image, int hotX, int hotY, int type = 2);

// 2 x 2, one bit a pixel: top row black then white, bottom row white then black; the mask makes
// the bottom-right pixel transparent.
std::string TwoColourCursor();

// An animated cursor whose one frame is frame.
std::string Animated(const std::string& frame);

}  // namespace halcyra::testing
