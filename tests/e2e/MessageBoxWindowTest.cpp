#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/RealGame.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";
// The opening script, loose beside the archive so that it is read first: a statement no game
// knows, then the end of the script. Each is reported in a box. Reading starts at the second
// byte, so the first line is empty.
constexpr char kBrokenOpening[] = "\r\nnosuchstatement\r\n";
constexpr char kUndefinedReport[] = "nosuchstatement";
constexpr char kEndReport[] = "最後まで実行しました";
// The box's lit pixels (text, frame, buttons) over a black screen; its text alone lights
// hundreds.
constexpr int kLitPixelsOfABox = 2000;

bool Lit(std::uint32_t rgb) { return (rgb & 0xFFFFFF) != 0; }

// A box over the black screen: many lit pixels in the middle, none near the window's edges.
bool ShowsABoxInTheMiddle(const testing::Screenshot& shot) {
  int middle = 0;
  int edges = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool nearEdge = x < 40 || y < 40 || x >= shot.width - 40 || y >= shot.height - 40;
      if (Lit(shot.At(x, y))) ++(nearEdge ? edges : middle);
    }
  }
  return middle >= kLitPixelsOfABox && edges == 0;
}

// The game program on a virtual X server meets a script error: the box is drawn inside the
// game window (no second window appears), Enter answers it and the script goes on to its end,
// whose box Escape answers; the program then stops cleanly.
TEST(MessageBoxWindowTest, AScriptErrorBoxIsDrawnInTheGameWindowAndAnsweredFromTheKeyboard) {
  if (!testing::ToolsInstalled({"xvfb-run", "xdotool", "xwd"})) {
    GTEST_SKIP() << "xvfb-run, xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  folder.Write("game/scr/open.scr", kBrokenOpening);
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "xvfb-run did not start an X server";
  const std::string errors = folder.File("stderr.txt");
  testing::RealGame game(display, folder, (folder.Path() / "game" / "halcyra-gdi").string(),
                         errors);
  ASSERT_TRUE(game.FindWindow());
  auto reported = [&](const char* text) {
    return folder.Exists("stderr.txt") &&
           folder.Read("stderr.txt").find(text) != std::string::npos;
  };
  ASSERT_TRUE(testing::PollUntil([&] { return reported(kUndefinedReport); }));
  std::optional<testing::Screenshot> shot;
  EXPECT_TRUE(testing::PollUntil([&] {
    shot = game.Shot();
    return shot && ShowsABoxInTheMiddle(*shot);
  })) << "no box in the middle of the game window";
  EXPECT_EQ(game.VisibleWindowCount(), 1);
  EXPECT_FALSE(reported(kEndReport)) << "the script went on while the box was open";

  ASSERT_TRUE(game.PressKey("Return"));
  EXPECT_TRUE(testing::PollUntil([&] { return reported(kEndReport); }))
      << "Enter did not answer the box: " << folder.Read("stderr.txt");
  EXPECT_EQ(game.VisibleWindowCount(), 1);
  ASSERT_TRUE(game.PressKey("Escape"));
  // Answered: the game draws its own (black) screen again.
  EXPECT_TRUE(testing::PollUntil([&] {
    shot = game.Shot();
    return shot && !ShowsABoxInTheMiddle(*shot);
  })) << "Escape did not answer the second box";
  EXPECT_EQ(game.Stop(), 0);
  EXPECT_EQ(folder.Read("stderr.txt").find("could not be shown"), std::string::npos);
}

}  // namespace
}  // namespace halcyra
