/*
 * Table-driven checks of GameViewport::Fit, which places the 800×600 game picture in a window, and
 * of ToGame, which maps a window position back to a game pixel. Every case builds its own viewport
 * from window size, drawable size and the whole-number flag, so nothing carries over between
 * cases.
 */
#include "platform/window/GameViewport.h"

#include <gtest/gtest.h>

namespace halcyra {
namespace {

struct FitCase {
  const char* name;
  int windowWidth, windowHeight, drawableWidth, drawableHeight;
  bool wholeNumbers;
  float scale;
  // The expected offsets are in game pixels: on 1920×1080 the scale is min(2.4, 1.8) = 1.8, the
  // 1440-wide picture leaves 240-pixel bars, and 240 / 1.8 ≈ 133; at 4K with whole numbers, scale
  // 3 leaves 720 and 180, which are 240 and 60.
  int offsetX, offsetY;
};

TEST(GameViewportTest, FitsThePictureWithItsAspectKept) {
  const FitCase cases[] = {
      {"same size", 800, 600, 800, 600, false, 1.0f, 0, 0},
      {"doubled", 1600, 1200, 1600, 1200, false, 2.0f, 0, 0},
      {"wide screen: bars left and right", 1920, 1080, 1920, 1080, false, 1.8f, 133, 0},
      {"tall window: bars above and below", 800, 1000, 800, 1000, false, 1.0f, 0, 200},
      {"whole numbers on a wide screen", 1920, 1080, 1920, 1080, true, 1.0f, 560, 240},
      {"whole numbers at 4K", 3840, 2160, 3840, 2160, true, 3.0f, 240, 60},
      {"whole numbers in a small window shrink anyway", 400, 300, 400, 300, true, 0.5f, 0, 0},
      {"HiDPI at 200 %", 960, 540, 1920, 1080, false, 1.8f, 133, 0},
      {"no size yet", 0, 0, 0, 0, false, 1.0f, 0, 0},
  };
  // With whole numbers the scale drops to a whole number (1.8 becomes 1) but may still fall below
  // 1, as 400×300 keeps 0.5; the HiDPI case gets 1.8 from its drawable size, not its window size.
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GameViewport view = GameViewport::Fit(c.windowWidth, c.windowHeight, c.drawableWidth,
                                                c.drawableHeight, 800, 600, c.wholeNumbers);
    EXPECT_FLOAT_EQ(view.Scale(), c.scale);
    EXPECT_EQ(view.OffsetX(), c.offsetX);
    EXPECT_EQ(view.OffsetY(), c.offsetY);
  }
}

struct PointerCase {
  const char* name;
  int windowWidth, windowHeight, drawableWidth, drawableHeight;
  bool wholeNumbers;
  int windowX, windowY;
  // The cases expect the window pixel's centre to be mapped and the result floored: in the left
  // bar (100.5 − 240) / 1.8 ≈ −77.5 gives −78, and shrunk to half 200.5 / 0.5 gives 401. Positions
  // in the bars are not clamped.
  int gameX, gameY;
};

TEST(GameViewportTest, MapsPointerPositionsBackToGamePixels) {
  const PointerCase cases[] = {
      {"one to one", 800, 600, 800, 600, false, 400, 300, 400, 300},
      {"one to one, last pixel", 800, 600, 800, 600, false, 799, 599, 799, 599},
      {"doubled: both window pixels of a game pixel", 1600, 1200, 1600, 1200, false, 801, 601, 400, 300},
      {"doubled: the next game pixel", 1600, 1200, 1600, 1200, false, 802, 602, 401, 301},
      {"doubled: the far corner", 1600, 1200, 1600, 1200, false, 1599, 1199, 799, 599},
      {"wide screen: picture's left edge", 1920, 1080, 1920, 1080, false, 240, 0, 0, 0},
      {"wide screen: left bar", 1920, 1080, 1920, 1080, false, 100, 540, -78, 300},
      {"wide screen: centre", 1920, 1080, 1920, 1080, false, 960, 540, 400, 300},
      {"wide screen: right bar", 1920, 1080, 1920, 1080, false, 1919, 540, 933, 300},
      {"whole numbers centred with bars", 1920, 1080, 1920, 1080, true, 560, 240, 0, 0},
      {"whole numbers, bottom right pixel", 1920, 1080, 1920, 1080, true, 1359, 839, 799, 599},
      {"HiDPI: window units are two pixels", 800, 600, 1600, 1200, false, 401, 301, 401, 301},
      {"shrunk to half: the game pixel under the window pixel's centre", 400, 300, 400, 300, false, 200, 150, 401, 301},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GameViewport view = GameViewport::Fit(c.windowWidth, c.windowHeight, c.drawableWidth,
                                                c.drawableHeight, 800, 600, c.wholeNumbers);
    // Starting at −1 makes a ToGame that leaves the outputs unwritten fail every case.
    int x = -1;
    int y = -1;
    view.ToGame(c.windowX, c.windowY, x, y);
    EXPECT_EQ(x, c.gameX);
    EXPECT_EQ(y, c.gameY);
  }
}

}  // namespace
}  // namespace halcyra
