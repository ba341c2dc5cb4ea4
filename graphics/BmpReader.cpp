/*
 * Decodes a BMP file held in bytes_ into 32-bit pixels: the masked and palette paths build each
 * one as alpha, red, green and blue from the high byte down, and every path writes the top row
 * first. ReadHeader must succeed before Decode. It checks the headers; sets the size, row order,
 * depth and compression; and fills the channel tables of 16- and 32-bit pictures or the palette of
 * depths up to 8. Decode then picks a path by depth and compression, and each path bounds-checks
 * what it reads. Every failure goes through Fail, and pixels must hold width times height values.
 */
#include "graphics/BmpReader.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "graphics/PixelOps.h"

namespace halcyra {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// The masks follow the 14-byte file header and the 40-byte info header, at byte 54. An alpha mask
// sits 12 bytes later, at 66, inside any header of 56 bytes or more.
constexpr std::size_t kMasksOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::size_t kAlphaMaskOffset = kMasksOffset + 12;
constexpr std::uint32_t kHeaderSizeWithAlphaMask = 56;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;
constexpr std::uint32_t kAlphaBitfields = 6;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// The 8-bit value of a channel of `bits` bits (1..8): its bits repeated from the top down.
std::uint8_t WidenTo8(std::uint32_t value, int bits) {
  std::uint32_t wide = 0;
  // Copies are laid from bit 8 - bits downward, and the last copy is shifted right to fill the low
  // bits. For example, 5-bit 22 (10110) gives 10110000 | 101 = 181, and 1-bit 1 gives 255. Bits
  // pushed above 8 are cut by the cast.
  for (int position = 8 - bits; position > -bits; position -= bits) {
    wide |= position >= 0 ? value << position : value >> -position;
  }
  return static_cast<std::uint8_t>(wide);
}

// A stored pixel of kBytes little-endian bytes, read whole where the machine is little-endian:
// one load per pixel lets the row loops run on several pixels at a time.
template <int kBytes>
std::uint32_t ReadPixelValue(const std::uint8_t* at) {
  using Stored = std::conditional_t<kBytes == 4, std::uint32_t, std::uint16_t>;
  static_assert(kBytes == sizeof(Stored));
  // Other machines assemble the value byte by byte, so both paths give the same number for the
  // same stored bytes.
  if constexpr (std::endian::native == std::endian::little) {
    Stored value;
    std::memcpy(&value, at, sizeof value);
    return value;
  } else {
    std::uint32_t value = 0;
    for (int i = 0; i < kBytes; ++i) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return value;
  }
}

// One channel as the row loop reads it, held in locals so that the stores to the row do not
// make the compiler fetch the mask and shifts again for every pixel.
struct ChannelView {
  std::uint32_t mask;
  int shift;
  int drop;
  const std::uint8_t* widen;

  std::uint32_t Of(std::uint32_t value) const { return widen[((value & mask) >> shift) >> drop]; }
};

// The usual 32-bit layout, bytes blue, green, red and alpha (or unused): the pixel as it stands,
// made opaque when there is no alpha.
void ConvertStandardRow(const std::uint8_t* row, std::uint32_t* out, int width,
                        std::uint32_t opaque) {
  for (int x = 0; x < width; ++x) {
    out[x] = ReadPixelValue<4>(row + static_cast<std::size_t>(x) * 4) | opaque;
  }
}

// kBytes is 2 or 4. Every channel, alpha included, goes through its table, so an absent alpha
// reads as 255 and an absent colour as 0.
template <int kBytes>
void ConvertMaskedRow(const std::uint8_t* row, std::uint32_t* out, int width, ChannelView red,
                      ChannelView green, ChannelView blue, ChannelView alpha) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t value = ReadPixelValue<kBytes>(row + static_cast<std::size_t>(x) * kBytes);
    out[x] = alpha.Of(value) << 24 | red.Of(value) << 16 | green.Of(value) << 8 | blue.Of(value);
  }
}

}  // namespace

bool BmpReader::Fail(Fault fault) {
  fault_ = fault;
  return false;
}

std::uint32_t BmpReader::Read32(std::size_t offset) const {
  // Little-endian with no bounds check, so callers must first make sure offset + 3 lies inside
  // bytes_.
  return static_cast<std::uint32_t>(bytes_[offset]) |
         static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
}

std::uint16_t BmpReader::Read16(std::size_t offset) const {
  return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

bool BmpReader::ReadHeader() {
  // 54 bytes must be present before any field is read; this also covers the later reads at 10, 18,
  // 22, 28, 30 and 46.
  if (bytes_.size() < kFileHeaderSize + kInfoHeaderSize) return Fail(Fault::kBroken);
  const std::uint32_t infoSize = Read32(kFileHeaderSize);
  if (infoSize < kInfoHeaderSize) return Fail(Fault::kUnsupported);
  if (infoSize > bytes_.size() - kFileHeaderSize) return Fail(Fault::kBroken);
  headersEnd_ = kFileHeaderSize + infoSize;
  width_ = static_cast<std::int32_t>(Read32(18));
  // A negative height marks rows stored top first. The absolute value is taken in 64 bits because
  // -2147483648 has no positive 32-bit form; it becomes 2147483648 and is clamped to 2147483647.
  const auto height = static_cast<std::int32_t>(Read32(22));
  topDown_ = height < 0;
  height_ = static_cast<int>(std::min<std::int64_t>(std::abs(static_cast<std::int64_t>(height)),
                                                    std::numeric_limits<std::int32_t>::max()));
  bitsPerPixel_ = Read16(28);
  compression_ = Read32(30);
  if (!IsSupported()) return Fail(Fault::kUnsupported);
  const bool rle = compression_ == kRle8 || compression_ == kRle4;
  // Run-length data must be stored bottom first, so top-down RLE is rejected.
  if (topDown_ && rle) return Fail(Fault::kBroken);
  if ((bitsPerPixel_ == 16 || bitsPerPixel_ == 32) && !ReadMasks(infoSize)) {
    return Fail(Fault::kBroken);
  }
  if (bitsPerPixel_ <= 8 && !ReadPalette()) return Fail(Fault::kBroken);
  return true;
}

bool BmpReader::IsSupported() const {
  const bool plain = compression_ == kUncompressed;
  const bool masked = plain || compression_ == kBitfields || compression_ == kAlphaBitfields;
  switch (bitsPerPixel_) {
    case 1:
    case 24: return plain;
    case 4: return plain || compression_ == kRle4;
    case 8: return plain || compression_ == kRle8;
    case 16:
    case 32: return masked;
    default: return false;
  }
}

// The channel masks: the standard ones of an uncompressed picture, else those stored at the end
// of the 40 header fields, inside a larger header or right after a 40-byte one (which then ends
// after them). A 40-byte header whose pixels start where the masks would be has none: some
// writers (ImageMagick's BMP3 with 16 bits) leave them out, and the usual masks of the depth
// stand in, 5-6-5 for 16 bits.
bool BmpReader::ReadMasks(std::uint32_t infoSize) {
  // Defaults are 5-5-5 for 16 bits and 8-8-8 for 32, with no alpha; an uncompressed picture always
  // keeps them.
  std::uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0};
  if (bitsPerPixel_ == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  }
  const std::size_t count = compression_ == kAlphaBitfields ? 4 : 3;
  const std::size_t masksEnd = kMasksOffset + 4 * count;
  const std::uint32_t dataOffset = Read32(10);
  const bool masksLeftOut =
      infoSize == kInfoHeaderSize && dataOffset >= kMasksOffset && dataOffset < masksEnd;
  if (compression_ != kUncompressed && masksLeftOut && bitsPerPixel_ == 16) {
    masks[0] = 0xF800;
    masks[1] = 0x07E0;
    masks[2] = 0x001F;
  }
  if (compression_ != kUncompressed && !masksLeftOut) {
    if (bytes_.size() < masksEnd) return false;
    for (std::size_t i = 0; i < count; ++i) masks[i] = Read32(kMasksOffset + 4 * i);
    if (count == 3 && infoSize >= kHeaderSizeWithAlphaMask) masks[3] = Read32(kAlphaMaskOffset);
    // A 40-byte header would end at 54, so moving headersEnd_ past the masks keeps DataStart from
    // placing the pixels on them.
    headersEnd_ = std::max(headersEnd_, masksEnd);
  }
  // Only alpha gets 0xFF for a missing mask, so pixels without an alpha channel come out opaque.
  for (int i = 0; i < 4; ++i) channels_[i] = MakeChannel(masks[i], i == 3 ? 0xFF : 0);
  return true;
}

BmpReader::Channel BmpReader::MakeChannel(std::uint32_t mask, std::uint8_t absent) {
  Channel channel;
  channel.mask = mask;
  if (mask == 0) {
    channel.widen.fill(absent);
    return channel;
  }
  // shift finds the mask's lowest set bit, and bits its width from there; anything beyond 8 bits
  // is dropped. For example, 0xF800 gives shift 11 and 5 bits with a 32-entry table, while a
  // 10-bit mask keeps its top 8 bits.
  channel.shift = std::countr_zero(mask);
  const int bits = std::bit_width(mask >> channel.shift);
  channel.drop = std::max(0, bits - 8);
  const int kept = bits - channel.drop;
  for (std::uint32_t value = 0; value < (1u << kept); ++value) {
    channel.widen[value] = WidenTo8(value, kept);
  }
  return channel;
}

bool BmpReader::ReadPalette() {
  const std::uint32_t used = Read32(46);
  const std::uint32_t most = 1u << bitsPerPixel_;
  // The used count at byte 46 is taken only from 1 to 2 to the depth. A count of 0 or more than
  // that means the full 2, 16 or 256 entries.
  paletteEntries_ = (used == 0 || used > most) ? most : used;
  if (headersEnd_ + 4 * static_cast<std::size_t>(paletteEntries_) > bytes_.size()) return false;
  // Entries past the stored ones are opaque black, so indices beyond the stored count still read a
  // colour.
  std::fill(std::begin(palette_), std::end(palette_), kOpaqueBlack);
  for (std::uint32_t i = 0; i < paletteEntries_; ++i) {
    palette_[i] =
        kOpaqueBlack | (Read32(headersEnd_ + 4 * static_cast<std::size_t>(i)) & 0xFFFFFFu);
  }
  return true;
}

std::size_t BmpReader::DataStart(std::size_t headersEnd) const {
  const std::uint32_t offset = Read32(10);
  // The offset at byte 10 is used only if it is not inside the headers and lies within the file;
  // an offset of 0, for example, falls back to headersEnd.
  return (offset >= headersEnd && offset < bytes_.size()) ? offset : headersEnd;
}

// Rows are padded to 4 bytes; the last one needs only its pixels. stride receives the padded
// row length; false when the rows from start do not fit in the bytes.
bool BmpReader::CheckRows(std::size_t start, std::size_t& stride) const {
  if (width_ < 1 || height_ < 1) return false;
  const std::uint64_t rowBits =
      static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(bitsPerPixel_);
  // At 24 bits and width 3, a row has 72 bits: stride is (72 + 31) / 32 * 4 = 12 and the last row
  // is 9 bytes, so two rows need 21 bytes. Dividing by stride rather than multiplying by the
  // height keeps the check from overflowing.
  stride = static_cast<std::size_t>((rowBits + 31) / 32 * 4);
  const auto lastRow = static_cast<std::size_t>((rowBits + 7) / 8);
  if (start > bytes_.size()) return false;
  const std::size_t available = bytes_.size() - start;
  if (lastRow > available) return false;
  return (available - lastRow) / stride >= static_cast<std::size_t>(height_ - 1);
}

bool BmpReader::Decode(std::uint32_t* pixels) {
  switch (bitsPerPixel_) {
    case 24: return Decode24(pixels);
    case 16:
    case 32: return DecodeMasked(pixels);
    default: break;
  }
  if (compression_ == kRle8 || compression_ == kRle4) return DecodeRle(pixels);
  return DecodeIndexed(pixels);
}

bool BmpReader::Decode24(std::uint32_t* pixels) {
  const std::size_t start = DataStart(headersEnd_);
  std::size_t stride = 0;
  if (!CheckRows(start, stride)) return Fail(Fault::kBroken);
  const std::uint8_t* data = bytes_.data() + start;
  const auto step = static_cast<int>(stride);
  if (topDown_) {
    // In bottom-up files the last stored row is the picture's top one, so the two branches start
    // ConvertRows24 from opposite ends with opposite steps.
    ConvertRows24(pixels, data, width_, height_, -step);
  } else {
    ConvertRows24(pixels, data + stride * static_cast<std::size_t>(height_ - 1), width_, height_,
                  step);
  }
  return true;
}

bool BmpReader::DecodeMasked(std::uint32_t* pixels) {
  const std::size_t start = DataStart(headersEnd_);
  std::size_t stride = 0;
  if (!CheckRows(start, stride)) return Fail(Fault::kBroken);
  ChannelView views[4];
  for (int i = 0; i < 4; ++i) {
    const Channel& channel = channels_[static_cast<std::size_t>(i)];
    views[i] = {channel.mask, channel.shift, channel.drop, channel.widen.data()};
  }
  const std::uint32_t alphaMask = views[3].mask;
  // The usual masks, with alpha absent or in the top byte, take the table-free path that copies
  // pixels whole.
  const bool standard = bitsPerPixel_ == 32 && views[0].mask == 0xFF0000 &&
                        views[1].mask == 0x00FF00 && views[2].mask == 0x0000FF &&
                        (alphaMask == 0 || alphaMask == 0xFF000000);
  const std::uint32_t opaque = alphaMask == 0 ? 0xFF000000 : 0;
  for (int y = 0; y < height_; ++y) {
    // Bottom-up files keep the picture's top row last, so output row y reads stored row height - 1
    // - y.
    const int storedRow = topDown_ ? y : height_ - 1 - y;
    const std::uint8_t* row = bytes_.data() + start + stride * static_cast<std::size_t>(storedRow);
    std::uint32_t* out = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    if (standard) {
      ConvertStandardRow(row, out, width_, opaque);
    } else if (bitsPerPixel_ == 32) {
      ConvertMaskedRow<4>(row, out, width_, views[0], views[1], views[2], views[3]);
    } else {
      ConvertMaskedRow<2>(row, out, width_, views[0], views[1], views[2], views[3]);
    }
  }
  return true;
}

bool BmpReader::DecodeIndexed(std::uint32_t* pixels) {
  const std::size_t start = DataStart(headersEnd_ + 4 * static_cast<std::size_t>(paletteEntries_));
  std::size_t stride = 0;
  if (!CheckRows(start, stride)) return Fail(Fault::kBroken);
  const int bits = bitsPerPixel_;
  const int indexMask = (1 << bits) - 1;
  for (int y = 0; y < height_; ++y) {
    const int storedRow = topDown_ ? y : height_ - 1 - y;
    const std::uint8_t* row = bytes_.data() + start + stride * static_cast<std::size_t>(storedRow);
    std::uint32_t* out = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
      // Pixels are packed high bits first. At 4 bits, pixel 0 shifts by 4 for the high nibble and
      // pixel 1 by 0; at 1 bit, pixel 3 shifts by 8 - 1 - 3 = 4.
      out[x] = palette_[(row[bit >> 3] >> (8 - bits - static_cast<int>(bit & 7))) & indexMask];
    }
  }
  return true;
}

int BmpReader::VisibleCount(int x, int row, int count) const {
  // A run past the right edge or beyond the last row draws only its in-picture part, which may be
  // none.
  return (row < height_ && x < width_) ? std::min(count, width_ - x) : 0;
}

std::uint32_t* BmpReader::RunStart(std::uint32_t* pixels, int x, int row) const {
  // Clamping keeps the pointer inside pixels even when VisibleCount is 0. RLE rows count from the
  // bottom, so row r lands on output row height - 1 - r.
  const int clampedRow = std::min(row, height_ - 1);
  const int clampedX = std::min(x, width_ - 1);
  return pixels +
         static_cast<std::size_t>(height_ - 1 - clampedRow) * static_cast<std::size_t>(width_) +
         static_cast<std::size_t>(clampedX);
}

bool BmpReader::DecodeRle(std::uint32_t* pixels) {
  // Pixels that no run reaches keep the colour of palette index 0: the ends of lines cut short,
  // and everything after an early end of picture.
  std::fill_n(pixels, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              palette_[0]);
  const bool nibbles = compression_ == kRle4;
  std::size_t at = DataStart(headersEnd_ + 4 * static_cast<std::size_t>(paletteEntries_));
  const std::size_t end = bytes_.size();
  int x = 0;
  int row = 0;
  for (;;) {
    // at can pass end by one after an odd-length literal run is padded, so it is clamped before
    // the subtraction.
    if (end - std::min(at, end) < 2) return Fail(Fault::kBroken);
    const int count = bytes_[at];
    const int value = bytes_[at + 1];
    at += 2;
    if (count > 0) {
      std::uint32_t* out = RunStart(pixels, x, row);
      const int visible = VisibleCount(x, row, count);
      if (nibbles) {
        const std::uint32_t colours[2] = {palette_[value >> 4], palette_[value & 0x0F]};
        for (int i = 0; i < visible; ++i) out[i] = colours[i & 1];
      } else {
        std::fill_n(out, visible, palette_[value]);
      }
      x = std::min(x + count, width_);
      continue;
    }
    // A count of 0 starts an escape. Value 0 ends the line, 1 ends the picture and is the only
    // successful exit, 2 is followed by two bytes that are passed over, and 3 or more begins
    // literal indices.
    if (value == 0) {
      x = 0;
      row = std::min(row + 1, height_);
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (end - at < 2) return Fail(Fault::kBroken);
      at += 2;
    } else {
      // A literal run of value pixels takes value bytes in RLE8 and (value + 1) / 2 in RLE4,
      // padded to an even length. For example, RLE4 with 5 pixels reads 3 bytes and advances 4.
      const std::size_t bytes = nibbles ? static_cast<std::size_t>(value + 1) / 2
                                        : static_cast<std::size_t>(value);
      if (end - at < bytes) return Fail(Fault::kBroken);
      std::uint32_t* out = RunStart(pixels, x, row);
      const int visible = VisibleCount(x, row, value);
      const std::uint8_t* indices = bytes_.data() + at;
      if (nibbles) {
        for (int i = 0; i < visible; ++i) {
          out[i] = palette_[(indices[i >> 1] >> (4 - 4 * (i & 1))) & 0x0F];
        }
      } else {
        for (int i = 0; i < visible; ++i) out[i] = palette_[indices[i]];
      }
      // x and row are clamped at the edges so that later runs cannot point beyond the picture.
      x = std::min(x + value, width_);
      at += bytes + (bytes & 1);
    }
  }
}

}  // namespace halcyra
