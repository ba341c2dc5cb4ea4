// The demo's affection display as a player meets it at a message wait: its plates over the
// scene's top band, the scene left as it is around them, and its close button at the right end.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "script/Engine.h"
#include "tests/support/DemoRun.h"

namespace halcyra {
namespace {

// The demo's strip: Mira's plate at (10, 6), 80 x 28, her level bars from (98, 16); the close
// button at (770, 8), 24 x 24.
constexpr int kStripHeight = 40;
constexpr int kCloseX = 782;
constexpr int kCloseY = 20;

// The demo's windows over its meadow, the display shown with Mira at level 2 (when shown is
// set), and three variable steps around two waits.
std::string Opening(bool shown) {
  return std::string("N\r\nwindow 0 0 400 800 200 64 72 28 4 _Window 20 8\r\nauto_ret_off\r\nbg1 meadow\r\n") +
         (shown ? "F100=1\r\nF101=2\r\nkoukando_disp 0\r\n" : "") +
         "A=1\r\n" + Utf8ToShiftJis("「おはよう。」") + "\r\nret\r\nA=2\r\n" + Utf8ToShiftJis("「またね。」") +
         "\r\nret\r\nA=3\r\n";
}

struct AffectionPlay {
  std::vector<std::uint32_t> lastFrame;
  bool stripAtEnd = false;
  bool closeAtEnd = false;
  int variableA = 0;
  int mode = 0;
};

AffectionPlay Play(bool shown, const std::string& input) {
  testing::DemoRun run;
  run.game.Write("scr/open.scr", Opening(shown));
  AffectionPlay play;
  run.watchPixels = [&](const std::uint32_t* pixels, int width, int height) {
    play.lastFrame.assign(pixels, pixels + static_cast<std::ptrdiff_t>(width) * height);
  };
  run.watch = [&](const Engine& engine) {
    play.stripAtEnd = engine.sprites->At(62).GetSurface() != nullptr;
    play.closeAtEnd = engine.sprites->At(64).GetSurface() != nullptr;
  };
  run.Play(input, 300);
  if (run.finalState != nullptr) {
    play.variableA = run.finalState->variables[0];
    play.mode = run.finalState->flags[100];
  }
  return play;
}

// A click on the close button closes the display for good (F100 2) and is no click on the
// text: the first wait still waits.
TEST(DemoAffectionTest, TheCloseButtonClosesTheDisplayWithoutAdvancing) {
  const std::string pointAndClick = "wait move " + std::to_string(kCloseX) + " " + std::to_string(kCloseY) +
                                    "\nwait click " + std::to_string(kCloseX) + " " + std::to_string(kCloseY) + "\n";
  const AffectionPlay open = Play(true, "");
  EXPECT_TRUE(open.stripAtEnd);
  EXPECT_TRUE(open.closeAtEnd);
  const AffectionPlay closed = Play(true, pointAndClick);
  EXPECT_EQ(closed.variableA, 1);
  EXPECT_EQ(closed.mode, 2);
  EXPECT_FALSE(closed.stripAtEnd);
  EXPECT_FALSE(closed.closeAtEnd);
  // A click on Mira's plate is a click on the text, as before.
  const AffectionPlay advanced = Play(true, "wait click 50 20\n");
  EXPECT_EQ(advanced.variableA, 2);
  EXPECT_EQ(advanced.mode, 1);
}

// The top band of the frame with the display equals the frame without it, except on the plates,
// the level bars and the close button; the plates themselves show.
TEST(DemoAffectionTest, TheSceneAroundThePlatesIsNotDarkened) {
  const AffectionPlay with = Play(true, "");
  const AffectionPlay without = Play(false, "");
  ASSERT_EQ(with.lastFrame.size(), 800u * 600u);
  ASSERT_EQ(without.lastFrame.size(), with.lastFrame.size());
  auto at = [](const AffectionPlay& play, int x, int y) { return play.lastFrame[static_cast<std::size_t>(y) * 800 + x]; };
  EXPECT_NE(at(with, 50, 20), at(without, 50, 20));  // on Mira's plate
  const struct {
    int left, top, right, bottom;
  } clear[] = {{0, 0, 800, 6}, {140, 0, 210, kStripHeight}, {300, 0, 400, kStripHeight}, {680, 0, 770, kStripHeight}};
  for (const auto& area : clear) {
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        ASSERT_EQ(at(with, x, y), at(without, x, y)) << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace halcyra
