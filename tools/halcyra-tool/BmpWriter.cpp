/*
 * Serialises a top-first 0xAARRGGBB pixel array into BMP bytes: a 14-byte file header, a 108-byte
 * version 4 info header with bit masks and the sRGB tag, and then the rows from bottom to top as 4
 * bytes a pixel (blue, green, red, alpha), needing no row padding.
 */
#include "tools/halcyra-tool/BmpWriter.h"

#include "resource/LittleEndian.h"

namespace halcyra {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 108;  // BITMAPV4HEADER: room for the alpha mask
constexpr std::uint32_t kBitfields = 3;
constexpr std::uint32_t kSrgb = 0x73524742;  // 'sRGB', as the colour space

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const std::vector<std::uint32_t>& pixels, int width,
                                    int height) {
  const auto w = static_cast<std::uint32_t>(width);
  const auto h = static_cast<std::uint32_t>(height);
  // Computed in 32 bits; a 32-bit pixel keeps every row a multiple of 4 bytes, so rows need no
  // padding.
  const std::uint32_t imageBytes = w * h * 4;
  // Pixel data starts at byte 14 + 108 = 122.
  const std::uint32_t dataOffset = kFileHeaderBytes + kInfoHeaderBytes;
  std::vector<std::uint8_t> out = {'B', 'M'};
  AppendLe32(out, dataOffset + imageBytes);
  AppendLe32(out, 0);
  AppendLe32(out, dataOffset);
  AppendLe32(out, kInfoHeaderBytes);
  AppendLe32(out, w);
  AppendLe32(out, h);  // positive: bottom row first
  AppendLe16(out, 1);
  AppendLe16(out, 32);
  // Compression 3 is BI_BITFIELDS: the masks written below give each channel's bits.
  AppendLe32(out, kBitfields);
  AppendLe32(out, imageBytes);
  AppendLe32(out, 2835);  // 72 dots per inch
  AppendLe32(out, 2835);
  // Zero palette colours used and zero important, as no palette is written.
  AppendLe32(out, 0);
  AppendLe32(out, 0);
  for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) {
    AppendLe32(out, mask);
  }
  AppendLe32(out, kSrgb);
  // The colour space's end points and gammas stay zero, unused for sRGB.
  out.resize(std::size_t{dataOffset} + imageBytes, 0);
  std::uint8_t* at = out.data() + dataOffset;
  // y runs from h - 1 down to 0, so the bottom row of the top-first input comes first; testing y--
  // > 0 stops at 0 without unsigned wrap-around.
  for (std::uint32_t y = h; y-- > 0;) {
    const std::uint32_t* row = pixels.data() + std::size_t{y} * w;
    for (std::uint32_t x = 0; x < w; ++x, at += 4) {
      // Little-endian order of each pixel, so the bytes match the masks above.
      at[0] = static_cast<std::uint8_t>(row[x]);
      at[1] = static_cast<std::uint8_t>(row[x] >> 8);
      at[2] = static_cast<std::uint8_t>(row[x] >> 16);
      at[3] = static_cast<std::uint8_t>(row[x] >> 24);
    }
  }
  return out;
}

}  // namespace halcyra
