#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/SdlPlatform.h"
#include "platform/ShiftJis.h"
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

// Sets environment variables for the length of a test.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::vector<std::string>& settings) {
    for (const std::string& setting : settings) {
      const std::string name = setting.substr(0, setting.find('='));
      const char* old = std::getenv(name.c_str());
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(name.c_str(), setting.substr(name.size() + 1).c_str(), 1);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Before the game window exists a box opens a window of its own: it is this process's only
// window, and Left then Enter answer it from the keyboard (the question's default is No).
TEST(MessageBoxWindowTest, ABoxBeforeTheGameWindowHasAWindowOfItsOwn) {
  if (!testing::ToolsInstalled({"xvfb-run", "xdotool"})) {
    GTEST_SKIP() << "xvfb-run or xdotool (package xdotool) is missing";
  }
  testing::TempFolder folder;
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "xvfb-run did not start an X server";
  std::vector<std::string> settings = display.Environment();
  settings.push_back("SDL_RENDER_DRIVER=software");
  const ScopedEnvironment environment(settings);
  SdlPlatform platform;
  ASSERT_TRUE(platform.IsUsable());
  MessageBoxRequest question;
  question.caption = Utf8ToShiftJis("確認");
  question.text = Utf8ToShiftJis("本当に終了してもよろしいですか？");
  question.buttons = MessageBoxButtons::kYesNo;
  question.icon = MessageBoxIcon::kQuestion;
  question.defaultButton = MessageBoxResult::kNo;

  // The player, on another thread while the box runs on this one. When the window never shows,
  // a quit request (SDL turns SIGTERM into one) ends the box with its Escape answer, so that the
  // test fails instead of waiting for ever.
  std::atomic<int> windows{-1};
  std::thread player([&] {
    const std::string found = folder.File("box-window.txt");
    const bool shown = display.Run("timeout 60 xdotool search --sync --onlyvisible --pid " +
                                   std::to_string(getpid()) + " >'" + found + "' 2>/dev/null");
    std::string window;
    int count = 0;
    std::istringstream lines(shown ? folder.Read("box-window.txt") : "");
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      ++count;
      window = line;
    }
    windows = count;
    if (window.empty() ||
        !display.Run("xdotool mousemove --window " + window + " 5 5 key Left Return")) {
      kill(getpid(), SIGTERM);
    }
  });
  const MessageBoxResult answer = platform.ShowMessageBox(question);
  player.join();
  EXPECT_EQ(windows.load(), 1);
  EXPECT_EQ(answer, MessageBoxResult::kYes);
}

}  // namespace
}  // namespace halcyra
