// Reads the BMP pictures the engine accepts, as painting programs write them: 1, 4 and 8 bits
// per pixel with a palette (uncompressed, RLE4 for 4 bits, RLE8 for 8 bits), 16 and 32 bits per
// pixel (uncompressed with the standard layouts, or with channel masks), and 24 bits per pixel.
// Every read is checked against the end of the bytes.
//
// Where the pixels start: at the file header's data offset when that lies inside the file and
// after the headers (and the masks and palette); otherwise right after them. The palette follows
// the info header (of the size that header gives, at least 40 bytes, and the three or four masks
// that a 40-byte header with masked channels is followed by): 4 bytes per entry (blue, green,
// red, unused), as many entries as the header's used-colour count, or 2^bits when that is 0 or
// larger. Indices beyond the palette give opaque black. A negative height means rows stored top
// first (uncompressed pictures only).
//
// Masked channels: 16 bits per pixel default to 5-5-5 and 32 bits to 8-8-8 without alpha; with
// masks (compression 3, or 6 with an alpha mask) each channel is the bits its mask selects,
// widened to 8 bits by repeating its bits (5 bits abcde give abcdeabc). Alpha comes from an alpha
// mask of a 32-bit or 16-bit picture with masks (in a header of 56 bytes or more, or compression
// 6); without one every pixel is opaque.
//
// RLE runs fill the picture from its bottom row upwards: count and value pairs (for RLE4 the
// value holds two indices used in turn, high nibble first); the escapes are 0 0 end of line, 0 1
// end of picture, 0 2 followed by two bytes that are skipped without moving, and 0 n (n >= 3)
// followed by n indices (RLE4: two a byte) padded to an even number of bytes. Pixels no run
// reaches take palette entry 0; runs reaching past the right edge or above the top are cut off.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace halcyra {

class BmpReader {
 public:
  enum class Fault {
    kNone,
    kBroken,       // too short for its headers or pixels, or a malformed RLE stream
    kUnsupported,  // another depth or compression
  };

  // bytes: the whole BMP file, borrowed for the reader's life.
  explicit BmpReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Reads and checks the headers; false with Fault() set when they cannot be used.
  bool ReadHeader();
  // Picture size from the header (height as a positive number); valid after ReadHeader.
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPerPixel() const { return bitsPerPixel_; }

  // Writes Width() x Height() pixels (0xAARRGGBB; opaque unless an alpha mask says otherwise),
  // packed rows top first, into pixels. Width and height must be at least 1. False with Fault()
  // set when the pixel data is short or malformed; pixels are then partly written.
  bool Decode(std::uint32_t* pixels);

  Fault GetFault() const { return fault_; }

 private:
  // One masked channel: the bits of mask, moved down by shift, keep their top 8 bits (drop) and
  // widen through widen to the 8-bit value.
  struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int drop = 0;
    std::array<std::uint8_t, 256> widen{};
  };

  bool Fail(Fault fault);
  std::uint32_t Read32(std::size_t offset) const;
  std::uint16_t Read16(std::size_t offset) const;
  bool IsSupported() const;
  bool ReadMasks(std::uint32_t infoSize);
  static Channel MakeChannel(std::uint32_t mask, std::uint8_t absent);
  std::size_t DataStart(std::size_t headersEnd) const;
  bool ReadPalette();
  bool CheckRows(std::size_t start, std::size_t& stride) const;
  bool Decode24(std::uint32_t* pixels);
  bool DecodeMasked(std::uint32_t* pixels);
  bool DecodeIndexed(std::uint32_t* pixels);
  bool DecodeRle(std::uint32_t* pixels);
  // How many of count pixels from column x of RLE row (counted from the bottom) lie inside.
  int VisibleCount(int x, int row, int count) const;
  std::uint32_t* RunStart(std::uint32_t* pixels, int x, int row) const;

  std::span<const std::uint8_t> bytes_;
  int width_ = 0;
  int height_ = 0;
  bool topDown_ = false;
  int bitsPerPixel_ = 0;
  std::uint32_t compression_ = 0;
  std::size_t headersEnd_ = 0;  // after the info header and any masks that follow it
  std::uint32_t paletteEntries_ = 0;
  std::uint32_t palette_[256] = {};
  std::array<Channel, 4> channels_{};  // red, green, blue, alpha
  Fault fault_ = Fault::kNone;
};

}  // namespace halcyra
