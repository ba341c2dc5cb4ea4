/*
 * Turns the bytes of a cursor, icon or animated cursor file into a top-to-bottom 0xAARRGGBB
 * picture with a hot spot. ReadCursorFile picks the path by the RIFF/ACON signature. ReadAnimated
 * walks the chunks to the first "icon" frame and hands it to ReadDirectory, which reads the first
 * directory entry and passes its bytes to ReadBitmap. Reader's checked reads turn a short file
 * into a refusal, while ReadBitmap checks its whole layout once and then reads single bytes
 * unchecked.
 */
#include "platform/window/CursorFile.h"

#include <algorithm>
#include <optional>

namespace halcyra {
namespace {

constexpr int kMaxSide = 256;
constexpr std::uint16_t kIconType = 1;
constexpr std::uint16_t kCursorType = 2;
constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::size_t kBitmapHeader = 40;

// Little-endian reads that fail instead of running past the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // The position is tested before the subtraction, so a position past the end cannot wrap around
  // to a large remainder.
  std::optional<std::uint32_t> U32(std::size_t at) const {
    if (at > bytes_.size() || bytes_.size() - at < 4) return std::nullopt;
    return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | Byte(at + 3) << 24;
  }
  std::optional<std::uint16_t> U16(std::size_t at) const {
    if (at > bytes_.size() || bytes_.size() - at < 2) return std::nullopt;
    return static_cast<std::uint16_t>(Byte(at) | Byte(at + 1) << 8);
  }
  std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::size_t Size() const { return bytes_.size(); }
  std::string_view Slice(std::size_t at, std::size_t size) const { return bytes_.substr(at, size); }

 private:
  std::string_view bytes_;
};

bool Fail(std::string& error, const char* message) {
  error = message;
  return false;
}

std::size_t RowBytes(std::size_t width, std::size_t bits) { return (width * bits + 31) / 32 * 4; }

// The image at the start of dib: a bitmap header, the palette, the colour rows and the AND mask,
// rows bottom to top.
bool ReadBitmap(std::string_view dib, CursorImage& image, std::string& error) {
  const Reader reader(dib);
  if (dib.substr(0, 4) == "\x89PNG") return Fail(error, "PNG cursor images are not supported");
  const auto headerSize = reader.U32(0);
  const auto width = reader.U32(4);
  const auto doubleHeight = reader.U32(8);
  const auto bits = reader.U16(14);
  const auto compression = reader.U32(16);
  const auto coloursUsed = reader.U32(32);
  // coloursUsed is the field furthest in (bytes 32 to 35), so when it is present every earlier
  // field is too, and the dereferences below are valid.
  if (!headerSize || *headerSize < kBitmapHeader || !coloursUsed) {
    return Fail(error, "the cursor image has no bitmap header");
  }
  const std::size_t w = *width;
  // The header's height counts the colour rows and the mask rows together, so the picture is half
  // of it: 64 gives 32 rows.
  const std::size_t h = *doubleHeight / 2;
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || *doubleHeight % 2 != 0) {
    return Fail(error, "the cursor image's size is not 1 to 256 pixels a side");
  }
  if (*compression != 0) return Fail(error, "compressed cursor bitmaps are not supported");
  const std::size_t bpp = *bits;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
    return Fail(error, "the cursor image's bits a pixel are not 1, 4, 8, 24 or 32");
  }
  // The palette has coloursUsed entries, or 1 << bpp when that is 0: at 4 bits with 0 it has 16
  // entries of 4 bytes (blue, green, red, unused).
  const std::size_t paletteSize = bpp > 8 ? 0 : (*coloursUsed != 0 ? *coloursUsed : 1u << bpp);
  if (paletteSize > 256) return Fail(error, "the cursor image's palette is too large");
  const std::size_t palette = *headerSize;
  const std::size_t colours = palette + paletteSize * 4;
  // Rows are padded to whole 4-byte words: 10 pixels at 24 bits take 30 bytes and round up to 32.
  const std::size_t colourRow = RowBytes(w, bpp);
  const std::size_t mask = colours + colourRow * h;
  const std::size_t maskRow = RowBytes(w, 1);
  // Checking the end of the last mask row against the size covers every byte read below.
  if (mask + maskRow * h > dib.size() || palette > dib.size()) {
    return Fail(error, "the cursor image is cut short");
  }
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.pixels.assign(w * h, 0);
  bool anyAlpha = false;
  for (std::size_t y = 0; y < h; ++y) {
    // Rows are stored bottom to top, so the top row y = 0 is read from the last stored row.
    const std::size_t row = colours + (h - 1 - y) * colourRow;
    for (std::size_t x = 0; x < w; ++x) {
      std::uint32_t pixel = 0;
      if (bpp == 32) {
        pixel = reader.Byte(row + x * 4) | reader.Byte(row + x * 4 + 1) << 8 |
                reader.Byte(row + x * 4 + 2) << 16 | reader.Byte(row + x * 4 + 3) << 24;
        anyAlpha = anyAlpha || (pixel >> 24) != 0;
      } else if (bpp == 24) {
        pixel = reader.Byte(row + x * 3) | reader.Byte(row + x * 3 + 1) << 8 |
                reader.Byte(row + x * 3 + 2) << 16;
      } else {
        const std::size_t bit = x * bpp;
        // Pixels fill each byte from its high bits down: at 4 bits, x = 3 is bit 12, in byte 1,
        // shifted by 8 - 4 - 4 = 0, which gives the low nibble.
        const std::uint32_t index = (reader.Byte(row + bit / 8) >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        if (index < paletteSize) {
          const std::size_t entry = palette + index * 4;
          pixel = reader.Byte(entry) | reader.Byte(entry + 1) << 8 | reader.Byte(entry + 2) << 16;
        }
      }
      image.pixels[y * w + x] = pixel;
    }
  }
  // A 32-bit image with any nonzero alpha keeps its own alpha and ignores the mask; one whose
  // alpha is all 0 goes through the mask like the others.
  if (anyAlpha) return true;
  for (std::size_t y = 0; y < h; ++y) {
    const std::size_t row = mask + (h - 1 - y) * maskRow;
    for (std::size_t x = 0; x < w; ++x) {
      const bool transparent = (reader.Byte(row + x / 8) >> (7 - x % 8)) & 1;
      std::uint32_t& pixel = image.pixels[y * w + x];
      pixel = transparent ? 0 : (pixel & 0x00FFFFFFu) | 0xFF000000u;
    }
  }
  return true;
}

// A cursor (or icon) file: its directory's first image.
bool ReadDirectory(std::string_view bytes, CursorImage& image, std::string& error) {
  const Reader reader(bytes);
  const auto reserved = reader.U16(0);
  const auto type = reader.U16(2);
  const auto count = reader.U16(4);
  if (!reserved || *reserved != 0 || !type || (*type != kCursorType && *type != kIconType) ||
      !count) {
    return Fail(error, "not a cursor file");
  }
  if (*count == 0) return Fail(error, "the cursor file holds no image");
  const std::size_t entry = kDirectoryHeader;
  const auto hotX = reader.U16(entry + 4);
  const auto hotY = reader.U16(entry + 6);
  const auto size = reader.U32(entry + 8);
  const auto offset = reader.U32(entry + 12);
  // offset is the entry's last field, so its presence proves the hot-spot and size fields are
  // present too. An offset below the length keeps Slice in range, and comparing size with what
  // remains avoids an overflowing sum.
  if (!offset || kDirectoryHeader + kDirectoryEntry > bytes.size() || *offset >= bytes.size() ||
      *size > bytes.size() - *offset) {
    return Fail(error, "the cursor file's directory points outside the file");
  }
  if (!ReadBitmap(reader.Slice(*offset, *size), image, error)) return false;
  const bool cursor = *type == kCursorType;
  // A hot spot outside the image is clamped to the last column or row: 40 in a 32-pixel-wide image
  // gives 31. An icon's entry holds other values there, so its hot spot is the corner.
  image.hotX = cursor ? std::min<int>(*hotX, image.width - 1) : 0;
  image.hotY = cursor ? std::min<int>(*hotY, image.height - 1) : 0;
  return true;
}

// An animated cursor: RIFF "ACON" whose LIST "fram" holds the frames as "icon" chunks.
bool ReadAnimated(std::string_view bytes, CursorImage& image, std::string& error) {
  const Reader reader(bytes);
  // Skips the 12-byte RIFF header: "RIFF", the total size and "ACON".
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint32_t size = *reader.U32(at + 4);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) return Fail(error, "an animated cursor's chunk runs past its end");
    if (id == "LIST" && size >= 4 && bytes.substr(body, 4) == "fram") {
      std::size_t inner = body + 4;
      const std::size_t end = body + size;
      while (inner + 8 <= end) {
        const std::uint32_t innerSize = *reader.U32(inner + 4);
        // A frame chunk that overruns its list ends the search in that list, and the walk goes on
        // with the outer chunks. Because inner + 8 <= end, the subtraction cannot wrap.
        if (innerSize > end - inner - 8) break;
        if (bytes.substr(inner, 4) == "icon") {
          // The first "icon" chunk decides the result, even when it fails.
          return ReadDirectory(bytes.substr(inner + 8, innerSize), image, error);
        }
        // Chunks are padded to an even length: after a 5-byte chunk the next one starts 14 bytes
        // on.
        inner += 8 + innerSize + (innerSize & 1);
      }
    }
    at = body + size + (size & 1);
  }
  return Fail(error, "the animated cursor holds no frame");
}

}  // namespace

bool ReadCursorFile(std::string_view bytes, CursorImage& image, std::string& error) {
  // The image is cleared first, and again on failure, so the caller never keeps an earlier cursor
  // or a half-read image.
  image = CursorImage{};
  const bool animated = bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "ACON";
  const bool done = animated
                        ? ReadAnimated(bytes, image, error)
                        : ReadDirectory(bytes, image, error);
  if (!done) image = CursorImage{};
  return done;
}

}  // namespace halcyra
