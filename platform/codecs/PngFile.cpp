/*
 * Writes and reads PNG files through libpng's simplified png_image interface. WritePngFile checks
 * the size, then lays the pixels out as BGR (dropping alpha) or BGRA. It encodes into memory in
 * two passes, one for the size and one for the bytes, and hands the result to WriteFileAtomically.
 * ReadPngFile reads the header, refuses oversized pictures, and has libpng convert any format to
 * BGRA straight into a vector of 0xAARRGGBB values.
 */
#include "platform/codecs/PngFile.h"

#include <png.h>

#include <bit>
#include <cstring>
#include <utility>

#include "platform/files/FileSystem.h"

namespace halcyra {
namespace {

// 0xAARRGGBB in memory is B, G, R, A on the little-endian machines the engine runs on.
static_assert(std::endian::native == std::endian::little);

// Larger pictures are refused rather than decoded into gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

// The simplified interface expects a zeroed png_image with only version set before any call.
png_image BlankImage() {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return image;
}

// A screen shot has no transparency: three bytes a pixel make a smaller file than an alpha
// channel of 255s.
std::vector<std::uint8_t> ToBgr(const std::uint32_t* pixels, int width, int height, int pitch) {
  // The byte count is computed in size_t so that large pictures do not overflow int.
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  std::uint8_t* out = bgr.data();
  for (int y = 0; y < height; ++y) {
    // pitch is in pixels and may exceed width; only the first width values of each row are read.
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      // The low byte is blue: 0xFF102030 becomes the bytes 0x30, 0x20, 0x10.
      out[0] = static_cast<std::uint8_t>(row[x]);
      out[1] = static_cast<std::uint8_t>(row[x] >> 8);
      out[2] = static_cast<std::uint8_t>(row[x] >> 16);
      out += 3;
    }
  }
  return bgr;
}

bool Encode(png_image& image, const void* buffer, png_int_32 rowStride, std::string& file,
            std::string& error) {
  png_alloc_size_t size = 0;
  // With no buffer, the first pass only reports the encoded size.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, buffer, rowStride, nullptr) == 0) {
    error = image.message;
    // Releases whatever libpng still holds for the image.
    png_image_free(&image);
    return false;
  }
  file.resize(size);
  if (png_image_write_to_memory(&image, file.data(), &size, 0, buffer, rowStride, nullptr) == 0) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  // Trims the string to the number of bytes the second pass reports.
  file.resize(size);
  return true;
}

}  // namespace

bool WritePngFile(const std::string& hostPath, const std::uint32_t* pixels, int width, int height,
                  int pitch, bool opaque, std::string& error) {
  // A pitch below width would make rows overlap.
  if (width <= 0 || height <= 0 || pitch < width || pixels == nullptr) {
    error = "the picture has no pixels";
    return false;
  }
  png_image image = BlankImage();
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  std::string file;
  bool encoded = false;
  if (opaque) {
    image.format = PNG_FORMAT_BGR;
    const std::vector<std::uint8_t> bgr = ToBgr(pixels, width, height, pitch);
    // BGR rows are packed, so the stride is width * 3 components, which is bytes at 8 bits.
    encoded = Encode(image, bgr.data(), width * 3, file, error);
  } else {
    image.format = PNG_FORMAT_BGRA;
    // Stored alpha is written as it is; the stride is pitch * 4 components.
    encoded = Encode(image, pixels, pitch * 4, file, error);
  }
  if (!encoded) return false;
  if (!WriteFileAtomically(hostPath, file)) {
    error = "the file cannot be written";
    return false;
  }
  return true;
}

bool ReadPngFile(const std::string& hostPath, PngImage& image, std::string& error) {
  png_image png = BlankImage();
  // Only the header is read here, so the size check below comes before any pixel memory is
  // allocated.
  if (png_image_begin_read_from_file(&png, hostPath.c_str()) == 0) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  // The limit caps the buffer at 16384 * 16384 * 4 bytes, which is 1 GiB.
  if (png.width > kMaxSide || png.height > kMaxSide) {
    error = "the picture is larger than " + std::to_string(kMaxSide) + " pixels a side";
    png_image_free(&png);
    return false;
  }
  // Setting the format asks libpng to convert whatever the file holds to 8-bit BGRA.
  png.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(png.width) * png.height);
  if (png_image_finish_read(&png, nullptr, pixels.data(), static_cast<png_int_32>(png.width) * 4,
                            nullptr) == 0) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  // image is changed only on success.
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels = std::move(pixels);
  return true;
}

}  // namespace halcyra
