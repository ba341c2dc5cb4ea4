// Windows cursor files read by the engine itself: a ".cur" (the first image of its directory) or
// an animated ".ani" (the first frame of its "fram" list, itself a cursor or icon file), into
// 32-bit pixels with the hot spot, ready to be made the window's cursor.
//
// Images are device-independent bitmaps of 1, 4, 8, 24 or 32 bits a pixel with their AND mask;
// a 32-bit image with any alpha uses its alpha, the others are transparent where the mask is set.
// PNG-compressed images, other bitmap kinds and damaged files are refused with a message that
// says what is wrong; nothing is read past the end of the bytes given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

struct CursorImage {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
};

// False with error set (in English, naming the fault) when bytes hold no cursor the engine reads.
bool ReadCursorFile(std::string_view bytes, CursorImage& image, std::string& error);

}  // namespace halcyra
