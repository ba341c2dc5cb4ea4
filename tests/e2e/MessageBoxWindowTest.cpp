#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "platform/window/SdlPlatform.h"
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
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  folder.Write("game/scr/open.scr", kBrokenOpening);
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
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

// The game's own program, drawing with the accelerated renderer where the display offers one,
// shows a script error's box over the frozen game scene: the meadow stays visible around the
// box instead of a black screen.
TEST(MessageBoxWindowTest, ABoxOfTheAcceleratedProgramIsDrawnOverTheGameScene) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  folder.Write("game/scr/open.scr", "\r\nbg1_ meadow\r\nwait 0.5\r\nnosuchstatement\r\n");
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  testing::RealGame game(display, folder, (folder.Path() / "game" / "halcyra").string(),
                         folder.File("stderr.txt"));
  ASSERT_TRUE(game.FindWindow());
  ASSERT_TRUE(testing::PollUntil([&] {
    return folder.Exists("stderr.txt") &&
           folder.Read("stderr.txt").find(kUndefinedReport) != std::string::npos;
  }));
  std::optional<testing::Screenshot> shot;
  auto sceneAroundABox = [&] {
    shot = game.Shot();
    if (!shot) return false;
    int litMiddle = 0;
    int litEdges = 0;
    for (int y = 0; y < shot->height; ++y) {
      for (int x = 0; x < shot->width; ++x) {
        const bool nearEdge = x < 40 || y < 40 || x >= shot->width - 40 || y >= shot->height - 40;
        if (Lit(shot->At(x, y))) ++(nearEdge ? litEdges : litMiddle);
      }
    }
    const int edgePixels = shot->width * shot->height - (shot->width - 80) * (shot->height - 80);
    return litMiddle >= kLitPixelsOfABox && litEdges > edgePixels / 2;
  };
  EXPECT_TRUE(testing::PollUntil(sceneAroundABox)) << "the box is not over the game scene";
  ASSERT_TRUE(game.PressKey("Return"));
  EXPECT_EQ(game.Stop(), 0);
}

// The exit code of a process that showed one box: this plus the answer.
constexpr int kAnswerExitCode = 10;

// Shows question in a process of its own, which ends with kAnswerExitCode plus the answer. The
// window system keeps memory the sanitizer build cannot trace, so it stays out of the test's
// own process; the child leaves with _exit, past the leak check.
pid_t ShowBoxInChildProcess(const MessageBoxRequest& question,
                            const std::vector<std::string>& environment) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
  SdlPlatform platform;
  if (!platform.IsUsable()) _exit(1);
  _exit(kAnswerExitCode + static_cast<int>(platform.ShowMessageBox(question)));
}

// Before the game window exists a box opens a window of its own: it is the program's only
// window, and Left then Enter answer it from the keyboard (the question's default is No).
TEST(MessageBoxWindowTest, ABoxBeforeTheGameWindowHasAWindowOfItsOwn) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool"})) {
    GTEST_SKIP() << "Xvfb (package xvfb) or xdotool (package xdotool) is missing";
  }
  testing::TempFolder folder;
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  std::vector<std::string> environment = display.Environment();
  environment.push_back("SDL_RENDER_DRIVER=software");
  MessageBoxRequest question;
  question.caption = Utf8ToShiftJis("確認");
  question.text = Utf8ToShiftJis("本当に終了してもよろしいですか？");
  question.buttons = MessageBoxButtons::kYesNo;
  question.icon = MessageBoxIcon::kQuestion;
  question.defaultButton = MessageBoxResult::kNo;
  const pid_t box = ShowBoxInChildProcess(question, environment);

  const std::string found = folder.File("box-window.txt");
  const bool shown = display.Run("timeout 60 xdotool search --sync --onlyvisible --pid " +
                                 std::to_string(box) + " >'" + found + "' 2>/dev/null");
  std::string window;
  int windows = 0;
  std::istringstream lines(shown ? folder.Read("box-window.txt") : "");
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    ++windows;
    window = line;
  }
  // When the window never shows, a quit request (SDL turns SIGTERM into one) ends the box with
  // its Escape answer, so that the test fails instead of waiting for ever.
  if (window.empty() ||
      !display.Run("xdotool mousemove --window " + window + " 5 5 key Left Return")) {
    kill(box, SIGTERM);
  }
  EXPECT_EQ(testing::WaitForExit(box), kAnswerExitCode + static_cast<int>(MessageBoxResult::kYes));
  EXPECT_EQ(windows, 1);
}

constexpr char kQuitQuestion[] = "本当に終了してもよろしいですか";

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Lit pixels in the window's outer band, where a box in the middle never reaches.
int LitInBand(const testing::Screenshot& shot) {
  int lit = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool nearEdge = x < 40 || y < 40 || x >= shot.width - 40 || y >= shot.height - 40;
      if (nearEdge && Lit(shot.At(x, y))) ++lit;
    }
  }
  return lit;
}

// Pixels of the window's middle third that differ between two shots of one window.
int MiddleDifference(const testing::Screenshot& a, const testing::Screenshot& b) {
  int differing = 0;
  for (int y = a.height / 3; y < a.height * 2 / 3; ++y) {
    for (int x = a.width / 3; x < a.width * 2 / 3; ++x) {
      if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) ++differing;
    }
  }
  return differing;
}

class QuitQuestionWindowTest : public ::testing::TestWithParam<const char*> {};

// The window's close button asks the quit question in a box drawn inside the game window over
// the game's own screen, which stands still meanwhile (not a black screen, not a second window).
// Escape keeps playing; Left then Enter (from the default No to Yes) ends the game, which
// writes its settings on the way out.
TEST_P(QuitQuestionWindowTest, TheCloseButtonAsksInABoxOverTheStillGame) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  const std::string program = GetParam();
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  const std::filesystem::path settings = folder.Path() / "game" / (program + ".ini");
  std::filesystem::remove(settings);
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  testing::RealGame game(display, folder, (folder.Path() / "game" / program).string(),
                         folder.File("stderr.txt"));
  ASSERT_TRUE(game.FindWindow());
  auto asked = [&] {
    return folder.Exists("stderr.txt") ? Occurrences(folder.Read("stderr.txt"), kQuitQuestion)
                                       : 0;
  };
  std::optional<testing::Screenshot> shot;
  ASSERT_TRUE(testing::PollUntil([&] {
    shot = game.Shot();
    return shot && LitInBand(*shot) > 10000;
  })) << "the game's scene never showed";

  ASSERT_TRUE(game.AskToClose());
  ASSERT_TRUE(testing::PollUntil([&] { return asked() == 1; })) << "no quit question";
  std::optional<testing::Screenshot> box;
  std::optional<testing::Screenshot> later;
  EXPECT_TRUE(testing::PollUntil([&] {
    box = game.Shot();
    later = game.Shot();
    return box && later && MiddleDifference(*shot, *box) > 2000 &&
           MiddleDifference(*box, *later) == 0;
  })) << "no box over a still game screen";
  ASSERT_TRUE(box);
  EXPECT_GT(LitInBand(*box), 10000) << "the game's screen is not around the box";
  EXPECT_EQ(game.VisibleWindowCount(), 1);

  ASSERT_TRUE(game.PressKey("Escape"));
  EXPECT_TRUE(testing::PollUntil([&] {
    later = game.Shot();
    return later && MiddleDifference(*box, *later) > 2000;
  })) << "Escape did not take the box away";
  EXPECT_FALSE(std::filesystem::exists(settings)) << "No ended the game";

  ASSERT_TRUE(game.AskToClose());
  ASSERT_TRUE(testing::PollUntil([&] { return asked() == 2; }));
  ASSERT_TRUE(game.PressKey("Left Return"));
  EXPECT_EQ(game.WaitForEnd(), 0);
  EXPECT_TRUE(std::filesystem::exists(settings)) << "the settings were not written";
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, QuitQuestionWindowTest,
                         ::testing::Values("halcyra-gdi", "halcyra"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "halcyra" ? "Accelerated"
                                                                       : "Software";
                         });

}  // namespace
}  // namespace halcyra
