/*
 * Tests ReadCursorFile on cursor files built by the fixture helpers: a two-colour cursor, a 32-bit
 * one, an animated one, and broken forms of each. The bitmaps store their rows bottom up, while
 * the reader's pixel list starts with the top row. Each refusal gives an exact sentence and leaves
 * the pixel list empty.
 */
#include "platform/window/CursorFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/CursorFixtures.h"

namespace halcyra {
namespace {

using namespace std::string_literals;
using testing::Animated;
using testing::Bitmap;
using testing::CursorFile;
using testing::Put16;
using testing::Put32;
using testing::TwoColourCursor;

TEST(CursorFileTest, ReadsAOneBitCursorWithItsMaskAndHotSpot) {
  CursorImage image;
  std::string error;
  ASSERT_TRUE(ReadCursorFile(TwoColourCursor(), image, error)) << error;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.hotX, 1);
  EXPECT_EQ(image.hotY, 0);
  // Expected pixels for the two-colour fixture: opaque black, two opaque whites, then a fully
  // transparent pixel.
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u}));
}

TEST(CursorFileTest, ThirtyTwoBitImagesKeepTheirAlpha) {
  std::string colours;
  // The bottom row is written first because the bitmap keeps its rows bottom up.
  for (const std::uint32_t pixel : {0x80FF0000u, 0x00000000u}) Put32(colours, pixel);  // bottom row
  for (const std::uint32_t pixel : {0xFF00FF00u, 0x400000FFu}) Put32(colours, pixel);  // top row
  // A 1-bit mask of 2 rows, each padded to 4 bytes, gives 8 bytes; all of them are zero.
  const std::string mask(8, '\0');
  CursorImage image;
  std::string error;
  ASSERT_TRUE(ReadCursorFile(CursorFile(Bitmap(2, 2, 32, {}, colours, mask), 0, 1), image, error))
      << error;
  EXPECT_EQ(image.pixels,
            (std::vector<std::uint32_t>{0xFF00FF00u, 0x400000FFu, 0x80FF0000u, 0x00000000u}));
}

TEST(CursorFileTest, AnAnimatedCursorGivesItsFirstFrame) {
  CursorImage image;
  std::string error;
  ASSERT_TRUE(ReadCursorFile(Animated(TwoColourCursor()), image, error)) << error;
  EXPECT_EQ(image.width, 2);
  // The first frame's pixels match the plain two-colour cursor's.
  EXPECT_EQ(image.pixels[1], 0xFFFFFFFFu);
}

TEST(CursorFileTest, BrokenFilesAreRefusedWithTheReason) {
  const std::string good = TwoColourCursor();
  // A PNG signature followed by zeros stands in the image's place.
  std::string png = CursorFile("\x89PNG\r\n\x1a\n" + std::string(40, '\0'), 0, 0);
  std::string outside = good;
  // A 6-byte header plus 12 bytes of the first directory entry put the image offset at byte 18.
  outside[18] = '\x7f';  // the image offset points past the end
  std::string huge = good;
  // The bitmap header starts at 22 (6 + 16), and its width field at +4; setting bytes 4 and 5 to 1
  // gives 0x0101, which is 257.
  huge[22 + 4] = '\x01';  // 257 pixels wide
  huge[22 + 5] = '\x01';
  std::string fiveBits = good;
  // Offset +14 in the bitmap header holds the bits per pixel.
  fiveBits[22 + 14] = 5;
  const std::pair<std::string, const char*> cases[] = {
      {"", "not a cursor file"},
      {"MZ\x90\0\3\0\0\0"s, "not a cursor file"},
      {good.substr(0, 6), "the cursor file's directory points outside the file"},
      {good.substr(0, good.size() - 3), "the cursor file's directory points outside the file"},
      {outside, "the cursor file's directory points outside the file"},
      {png, "PNG cursor images are not supported"},
      {huge, "the cursor image's size is not 1 to 256 pixels a side"},
      {fiveBits, "the cursor image's bits a pixel are not 1, 4, 8, 24 or 32"},
      {Animated(""), "not a cursor file"},
      {"RIFF\x04\0\0\0ACON"s, "the animated cursor holds no frame"},
      {"RIFF\x04\0\0\0ACONLIST\xff\xff\0\0fram"s, "an animated cursor's chunk runs past its end"},
  };
  // Each case must fail with exactly its sentence and must leave the pixel list empty.
  for (const auto& [bytes, reason] : cases) {
    CursorImage image;
    std::string error;
    EXPECT_FALSE(ReadCursorFile(bytes, image, error)) << reason;
    EXPECT_EQ(error, reason);
    EXPECT_TRUE(image.pixels.empty());
  }
}

}  // namespace
}  // namespace halcyra
