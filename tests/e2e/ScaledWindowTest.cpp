#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "tests/e2e/RealGame.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

// The popup menu's top-left corner goes where the right button was let go, in game pixels.
constexpr int kMenuX = 300;
constexpr int kMenuY = 200;

// The share of the game picture's pixels that the doubled picture shows unchanged (sampled in
// its top half, away from the blinking icons and the typing text).
double DoubledShare(const testing::Screenshot& small, const testing::Screenshot& large,
                    int offsetX, int offsetY) {
  int same = 0;
  int total = 0;
  for (int y = 0; y < 300; y += 3) {
    for (int x = 0; x < 800; x += 3) {
      ++total;
      if (small.At(x, y) == large.At(offsetX + 2 * x + 1, offsetY + 2 * y + 1)) ++same;
    }
  }
  return static_cast<double>(same) / total;
}

// How many pixels of a box differ between two shots.
int ChangedIn(const testing::Screenshot& before, const testing::Screenshot& after, int left,
              int top, int size) {
  int changed = 0;
  for (int y = top; y < top + size; ++y) {
    for (int x = left; x < left + size; ++x) changed += before.At(x, y) != after.At(x, y) ? 1 : 0;
  }
  return changed;
}

bool Sized(const std::optional<testing::Screenshot>& shot, int width, int height) {
  return shot && shot->width == width && shot->height == height;
}

// A window resized to 1600 x 1200 shows the 800 x 600 picture doubled (whole-number scaling,
// pixel for pixel); a click at twice the title's start entry starts the story, and a right click
// at twice a game position opens the menu at that game position, drawn over the doubled
// picture.
TEST(ScaledWindowTest, ScalesThePictureAndMapsThePointerBack) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  std::filesystem::remove(folder.Path() / "game" / "opening.mpg");
  folder.Write("game/halcyra-gdi.ini", "[Screen]\r\nScaling=1\r\n");
  const testing::VirtualDisplay display(folder, "1600x1200x24");
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  testing::RealGame game(display, folder, (folder.Path() / "game" / "halcyra-gdi").string());
  ASSERT_TRUE(game.FindWindow());

  // The scene at one to one, once its top half stands still.
  std::optional<testing::Screenshot> small;
  std::optional<testing::Screenshot> previous;
  ASSERT_TRUE(testing::PollUntil([&] {
    previous = small;
    small = game.Shot();
    return Sized(small, 800, 600) && Sized(previous, 800, 600) &&
           std::equal(small->pixels.begin(), small->pixels.begin() + 800 * 300,
                      previous->pixels.begin());
  })) << "the scene never stood still";

  ASSERT_TRUE(game.Resize(1600, 1200));
  std::optional<testing::Screenshot> large;
  EXPECT_TRUE(testing::PollUntil([&] {
    large = game.Shot();
    return Sized(large, 1600, 1200) && DoubledShare(*small, *large, 0, 0) > 0.95;
  })) << "the resized window does not show the picture doubled";

  ASSERT_TRUE(Sized(large, 1600, 1200));
  // The title's start entry clicked at twice its game position starts the story.
  ASSERT_TRUE(game.Click(2 * testing::kDemoStartX, 2 * testing::kDemoStartY));
  std::optional<testing::Screenshot> story;
  previous.reset();
  EXPECT_TRUE(testing::PollUntil([&] {
    previous = story;
    story = game.Shot();
    return Sized(story, 1600, 1200) && Sized(previous, 1600, 1200) &&
           DoubledShare(*small, *story, 0, 0) < 0.5 &&
           std::equal(story->pixels.begin(), story->pixels.begin() + 1600 * 600,
                      previous->pixels.begin());
  })) << "the click at the scaled start entry did not start the story";

  ASSERT_TRUE(Sized(story, 1600, 1200));
  ASSERT_TRUE(game.Click(2 * kMenuX, 2 * kMenuY, 3));
  std::optional<testing::Screenshot> menu;
  EXPECT_TRUE(testing::PollUntil([&] {
    menu = game.Shot();
    return Sized(menu, 1600, 1200) &&
           ChangedIn(*story, *menu, 2 * kMenuX + 8, 2 * kMenuY + 8, 40) > 800;
  })) << "no menu opened at the scaled position";
  if (Sized(menu, 1600, 1200)) {
    // Nothing of the menu above and left of its corner.
    EXPECT_EQ(ChangedIn(*story, *menu, 2 * kMenuX - 50, 2 * kMenuY - 50, 40), 0);
  }
  ASSERT_TRUE(game.PressKey("Escape"));

  EXPECT_EQ(game.Stop(), 0);
}

// The window's size, set by the player, is written to the settings file when the game ends and
// is the size the window opens at in the next run.
TEST(ScaledWindowTest, TheWindowKeepsItsSizeForTheNextRun) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  std::filesystem::remove(folder.Path() / "game" / "opening.mpg");
  std::filesystem::remove(folder.Path() / "game" / "halcyra-gdi.ini");
  const testing::VirtualDisplay display(folder, "1600x1200x24");
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  const std::string program = (folder.Path() / "game" / "halcyra-gdi").string();
  {
    testing::RealGame game(display, folder, program);
    ASSERT_TRUE(game.FindWindow());
    ASSERT_TRUE(testing::PollUntil([&] { return Sized(game.Shot(), 800, 600); }));
    ASSERT_TRUE(game.Resize(1200, 900));
    EXPECT_TRUE(testing::PollUntil([&] { return Sized(game.Shot(), 1200, 900); }));
    EXPECT_EQ(game.Stop(), 0);
  }
  const std::string settings = folder.Read("game/halcyra-gdi.ini");
  EXPECT_NE(settings.find("Width=1200"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Height=900"), std::string::npos) << settings;
  testing::RealGame again(display, folder, program);
  ASSERT_TRUE(again.FindWindow());
  EXPECT_TRUE(testing::PollUntil([&] { return Sized(again.Shot(), 1200, 900); }))
      << "the window did not open at its size of the last run";
  EXPECT_EQ(again.Stop(), 0);
}

// True when no pixel outside the rectangle (left, top, width, height) of the shot has colour.
bool BlackAround(const testing::Screenshot& shot, int left, int top, int width, int height) {
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= left && x < left + width && y >= top && y < top + height;
      if (!inside && (shot.At(x, y) & 0xFFFFFFu) != 0) return false;
    }
  }
  return true;
}

// Full screen (Window=0 in the settings) takes the desktop as it is, with no mode
// switch: under a window manager the window covers the 1024 x 768 screen, the 800 x 600
// picture sits in its middle at whole-number scale with black bars around it, and a click on the
// title's start entry where it shows starts the story.
TEST(ScaledWindowTest, FullScreenOnTheDesktopModeCentresThePictureWithBars) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd", "xprop", "openbox"})) {
    GTEST_SKIP() << "Xvfb, xdotool, xwd, xprop (package x11-utils) or openbox is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  std::filesystem::remove(folder.Path() / "game" / "opening.mpg");
  folder.Write("game/halcyra-gdi.ini", "[Display]\r\nWindow=0\r\n[Screen]\r\nScaling=1\r\n");
  const testing::VirtualDisplay display(folder, "1024x768x24");
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  // Full screen is the window manager's to grant; it ends with the server.
  ASSERT_TRUE(display.Run("openbox >/dev/null 2>&1 &"));
  ASSERT_TRUE(testing::PollUntil([&] {
    return display.Run("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'");
  })) << "the window manager did not start";
  testing::RealGame game(display, folder, (folder.Path() / "game" / "halcyra-gdi").string());
  ASSERT_TRUE(game.FindWindow());

  constexpr int kLeft = (1024 - 800) / 2;
  constexpr int kTop = (768 - 600) / 2;
  std::optional<testing::Screenshot> title;
  std::optional<testing::Screenshot> previous;
  EXPECT_TRUE(testing::PollUntil([&] {
    previous = title;
    title = game.Shot();
    return Sized(title, 1024, 768) && Sized(previous, 1024, 768) &&
           title->pixels == previous->pixels && BlackAround(*title, kLeft, kTop, 800, 600);
  })) << "the window does not cover the screen with the picture centred between bars";
  ASSERT_TRUE(Sized(title, 1024, 768));
  // The picture fills its place: the title's background reaches each of its corners.
  for (const auto& [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}}) {
    EXPECT_NE(title->At(kLeft + x, kTop + y) & 0xFFFFFFu, 0u) << "corner " << x << "," << y;
  }

  ASSERT_TRUE(game.Click(kLeft + testing::kDemoStartX, kTop + testing::kDemoStartY));
  EXPECT_TRUE(testing::PollUntil([&] {
    const std::optional<testing::Screenshot> story = game.Shot();
    return Sized(story, 1024, 768) && BlackAround(*story, kLeft, kTop, 800, 600) &&
           ChangedIn(*title, *story, kLeft + 300, kTop + 100, 100) > 5000;
  })) << "the click on the start entry where it shows did not start the story";
  EXPECT_EQ(game.Stop(), 0);
}

}  // namespace
}  // namespace halcyra
