// PNG files through libpng: the frames and pictures the engine and its tool write (screenshots,
// decoded pictures), compressed, and read back for checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halcyra {

// A decoded PNG: width x height values 0xAARRGGBB, rows top to bottom, pitch = width.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Writes pixels (width x height values 0xAARRGGBB, rows top to bottom, pitch in pixels) as an
// 8-bit RGBA PNG at hostPath, compressed. opaque: every alpha is written as 255 (a screen
// shot) rather than the stored alpha. The file is written whole to a temporary name and
// renamed, so a failure leaves no half file; false with the reason in error when it cannot be
// written or the size is not positive.
bool WritePngFile(const std::string& hostPath, const std::uint32_t* pixels, int width, int height,
                  int pitch, bool opaque, std::string& error);

// Reads any PNG libpng reads (every colour type and depth is expanded to 8-bit RGBA); false
// with the reason in error for a file that is missing, damaged or not a PNG.
bool ReadPngFile(const std::string& hostPath, PngImage& image, std::string& error);

}  // namespace halcyra
