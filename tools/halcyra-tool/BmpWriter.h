// Writes pictures with transparency as the BMP files the engine reads with their alpha: 32 bits a
// pixel with channel masks (alpha 0xFF000000) in a version 4 header, rows bottom first, as
// common image tools write and read them too.
#pragma once

#include <cstdint>
#include <vector>

namespace halcyra {

// The file of width x height pixels (0xAARRGGBB, alpha not premultiplied, rows top first).
std::vector<std::uint8_t> EncodeBmp(const std::vector<std::uint32_t>& pixels, int width,
                                    int height);

}  // namespace halcyra
