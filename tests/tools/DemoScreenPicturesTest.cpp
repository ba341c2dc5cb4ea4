// The demo's screen pictures as a player sees them over a saved picture: the enlarged view's
// board hides what lies under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/CDIBitmap.h"
#include "graphics/GraphicsContext.h"

namespace halcyra {
namespace {

std::vector<std::uint8_t> DemoPicture(const char* name) {
  std::ifstream file(std::filesystem::path(HALCYRA_DEMO_PICTURES_PATH) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every pixel of the board is opaque: the saved picture's text and icons do not show through
// it around the confirm and cancel buttons.
TEST(DemoScreenPictures, TheEnlargedViewsBoardIsOpaque) {
  GraphicsContext context;
  CDIBitmap board(context);
  ASSERT_TRUE(board.LoadPsdData(DemoPicture("_MLMsg.psd"), "cg\\_MLMsg.psd"));
  ASSERT_EQ(board.GetWidth(), 400);
  ASSERT_EQ(board.GetHeight(), 60);
  const std::uint32_t* pixels = board.GetBits(0);
  int seeThrough = 0;
  for (int i = 0; i < board.GetWidth() * board.GetHeight(); ++i) seeThrough += (pixels[i] >> 24) != 0xFF;
  EXPECT_EQ(seeThrough, 0);
}

}  // namespace
}  // namespace halcyra
