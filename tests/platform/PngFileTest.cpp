/*
 * Checks the PNG writer and reader. A written picture must read back exactly, including when the
 * source rows are padded (pitch wider than width) and when opaque mode forces alpha to 0xFF. A
 * flat screen must compress to a small file. Every failure must come back as false with an error
 * message.
 */
#include "platform/codecs/PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::TempFolder;

struct RoundTripCase {
  const char* name;
  int width;
  int height;
  // Pixels from the start of one source row to the start of the next, never less than width; the
  // pixels past width in each row are not written.
  int pitch;
  bool opaque;
};

// Pixels whose every channel differs, so a swapped channel or a shifted row shows.
std::vector<std::uint32_t> Pattern(int pitch, int height) {
  // The padding pixels past width get values too, so if any of them reaches the file the
  // comparison shows it. For example, i = 1 gives 0x2A0B0A0E.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitch * height));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const auto n = static_cast<std::uint32_t>(i);
    pixels[i] = ((n * 37u + 5u) & 0xFFu) << 24 | ((n * 11u) & 0xFFu) << 16 |
                ((n * 7u + 3u) & 0xFFu) << 8 | ((n * 13u + 1u) & 0xFFu);
  }
  return pixels;
}

TEST(PngFileTest, WrittenPixelsReadBackExactly) {
  const RoundTripCase cases[] = {
      {"one pixel with alpha", 1, 1, 1, false},
      {"rows with alpha", 3, 2, 3, false},
      {"a pitch wider than the rows", 5, 4, 8, false},
      {"a screen shot drops alpha", 7, 3, 7, true},
      {"a screen shot with a pitch", 4, 5, 6, true},
  };
  TempFolder folder;
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> pixels = Pattern(c.pitch, c.height);
    std::string error;
    ASSERT_TRUE(WritePngFile(folder.File("p.png"), pixels.data(), c.width, c.height, c.pitch,
                             c.opaque, error))
        << error;
    PngImage image;
    ASSERT_TRUE(ReadPngFile(folder.File("p.png"), image, error)) << error;
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const std::uint32_t source = pixels[static_cast<std::size_t>(y * c.pitch + x)];
        // The reader returns rows packed at width pixels, so the read-back index uses width while
        // the source index uses pitch. Opaque mode changes only the top (alpha) byte.
        const std::uint32_t expected = c.opaque ? (source | 0xFF000000u) : source;
        EXPECT_EQ(image.pixels[static_cast<std::size_t>(y * c.width + x)], expected)
            << x << "," << y;
      }
    }
  }
}

TEST(PngFileTest, AScreenIsCompressed) {
  // A frame of flat colour with a gradient band: stored uncompressed it would be 1.4 MB.
  std::vector<std::uint32_t> frame(800u * 600u, 0xFF203040u);
  for (int x = 0; x < 800; ++x) frame[static_cast<std::size_t>(300 * 800 + x)] = 0xFF000000u | static_cast<std::uint32_t>(x);
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WritePngFile(folder.File("shot.png"), frame.data(), 800, 600, 800, true, error))
      << error;
  // A flat frame with one gradient row has to come out under 20000 bytes.
  EXPECT_LT(folder.Read("shot.png").size(), 20000u);
}

TEST(PngFileTest, FailuresAreReportedNotThrown) {
  TempFolder folder;
  const std::uint32_t pixel = 0xFFFFFFFFu;
  std::string error;
  // A missing parent folder fails. A zero width also fails, and leaves no file behind.
  EXPECT_FALSE(WritePngFile(folder.File("no/such/folder/x.png"), &pixel, 1, 1, 1, true, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(WritePngFile(folder.File("empty.png"), &pixel, 0, 1, 1, true, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(folder.Exists("empty.png"));

  PngImage image;
  error.clear();
  EXPECT_FALSE(ReadPngFile(folder.File("missing.png"), image, error));
  EXPECT_FALSE(error.empty());
  folder.Write("text.png", "not a picture at all");
  error.clear();
  EXPECT_FALSE(ReadPngFile(folder.File("text.png"), image, error));
  EXPECT_FALSE(error.empty());
  // A header announcing a picture too large to decode is refused before any memory is taken.
  // (65536 x 1 pixels, its header's check sum right)
  const std::string hugeHeader("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\0\0\0\0\0\x01\x08\x06\0\0\0"
                               "\x6b\x72\xe3\xd8",
                               33);
  folder.Write("huge.png", hugeHeader);
  error.clear();
  // The header alone must be refused with a message.
  EXPECT_FALSE(ReadPngFile(folder.File("huge.png"), image, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace halcyra
