#include "platform/CursorFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace halcyra {
namespace {

using namespace std::string_literals;

void Put16(std::string& bytes, std::uint32_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, std::uint32_t value) {
  Put16(bytes, value & 0xFFFF);
  Put16(bytes, value >> 16);
}

// A bitmap as cursor files hold it: the header with the doubled height, the palette, the colour
// rows and the AND mask rows, each padded to four bytes and bottom row first.
std::string Bitmap(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                   const std::string& colourRows, const std::string& maskRows) {
  std::string dib;
  Put32(dib, 40);
  Put32(dib, static_cast<std::uint32_t>(width));
  Put32(dib, static_cast<std::uint32_t>(height * 2));
  Put16(dib, 1);
  Put16(dib, static_cast<std::uint32_t>(bits));
  for (int i = 0; i < 6; ++i) Put32(dib, 0);  // compression .. important colours
  for (const std::uint32_t colour : palette) Put32(dib, colour);
  return dib + colourRows + maskRows;
}

std::string CursorFile(const std::string& image, int hotX, int hotY, int type = 2) {
  std::string bytes;
  Put16(bytes, 0);
  Put16(bytes, static_cast<std::uint32_t>(type));
  Put16(bytes, 1);
  bytes += static_cast<char>(2);
  bytes += static_cast<char>(2);
  bytes += std::string(2, '\0');
  Put16(bytes, static_cast<std::uint32_t>(hotX));
  Put16(bytes, static_cast<std::uint32_t>(hotY));
  Put32(bytes, static_cast<std::uint32_t>(image.size()));
  Put32(bytes, 22);
  return bytes + image;
}

// 2 x 2, one bit a pixel: top row black then white, bottom row white then black; the mask makes
// the bottom-right pixel transparent.
std::string TwoColourCursor() {
  const std::string colours = std::string("\x80\0\0\0", 4) + std::string("\x40\0\0\0", 4);
  const std::string mask = std::string("\x40\0\0\0", 4) + std::string("\0\0\0\0", 4);
  return CursorFile(Bitmap(2, 2, 1, {0x000000, 0xFFFFFF}, colours, mask), 1, 0);
}

std::string Animated(const std::string& frame) {
  std::string list = "fram";
  list += "icon";
  Put32(list, static_cast<std::uint32_t>(frame.size()));
  list += frame;
  if (frame.size() % 2 != 0) list += '\0';
  std::string body = "ACON";
  body += "anih";
  Put32(body, 4);
  Put32(body, 0);
  body += "LIST";
  Put32(body, static_cast<std::uint32_t>(list.size()));
  body += list;
  std::string riff = "RIFF";
  Put32(riff, static_cast<std::uint32_t>(body.size()));
  return riff + body;
}

TEST(CursorFileTest, ReadsAOneBitCursorWithItsMaskAndHotSpot) {
  CursorImage image;
  std::string error;
  ASSERT_TRUE(ReadCursorFile(TwoColourCursor(), image, error)) << error;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.hotX, 1);
  EXPECT_EQ(image.hotY, 0);
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u}));
}

TEST(CursorFileTest, ThirtyTwoBitImagesKeepTheirAlpha) {
  std::string colours;
  for (const std::uint32_t pixel : {0x80FF0000u, 0x00000000u}) Put32(colours, pixel);  // bottom row
  for (const std::uint32_t pixel : {0xFF00FF00u, 0x400000FFu}) Put32(colours, pixel);  // top row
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
  EXPECT_EQ(image.pixels[1], 0xFFFFFFFFu);
}

TEST(CursorFileTest, BrokenFilesAreRefusedWithTheReason) {
  const std::string good = TwoColourCursor();
  std::string png = CursorFile("\x89PNG\r\n\x1a\n" + std::string(40, '\0'), 0, 0);
  std::string outside = good;
  outside[18] = '\x7f';  // the image offset points past the end
  std::string huge = good;
  huge[22 + 4] = '\x01';  // 257 pixels wide
  huge[22 + 5] = '\x01';
  std::string fiveBits = good;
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
