#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "system/ResumeOffer.h"
#include "tests/e2e/RealGame.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";
// A line of typed text lights hundreds of pixels; a stray bright icon pixel does not count.
constexpr int kTextPixelsOfTypedText = 200;

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The message window's place from the "window 0 X Y WIDTH HEIGHT ..." line of the opening
// script (demo/scr/open.scr), read back from the built game's script archive.
std::optional<Rect> MessageWindowOfOpeningScript() {
  testing::TempFolder folder;
  if (testing::RunTool(folder, {"arc", "extract", (kDemo / "scr.dat").string(), folder.File("scr"),
                                "--scramble"}) != 0) {
    return std::nullopt;
  }
  std::istringstream lines(folder.Read("scr/open.scr"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string statement;
    int number = -1;
    Rect rect;
    if (words >> statement >> number >> rect.x >> rect.y >> rect.width >> rect.height &&
        statement == "window" && number == 0) {
      return rect;
    }
  }
  return std::nullopt;
}

// Where the text pixels are: bright and nearly neutral (glyphs are white or mid grey). The
// window's board is dark navy and its frame and icons gold (little blue), so neither counts,
// even while an icon blinks; glyph edges blended into the board do not either.
std::vector<bool> TextPixelsIn(const testing::Screenshot& shot, const Rect& rect) {
  std::vector<bool> text;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const std::uint32_t pixel = shot.At(x, y);
      const int red = pixel >> 16 & 0xFF;
      const int green = pixel >> 8 & 0xFF;
      const int blue = pixel & 0xFF;
      const int low = std::min({red, green, blue});
      const int high = std::max({red, green, blue});
      text.push_back(low >= 96 && high - low <= 24);
    }
  }
  return text;
}

long Count(const std::vector<bool>& text) { return std::count(text.begin(), text.end(), true); }

// Takes a screenshot of the game's window and finds the text pixels in the rectangle; false when
// no screenshot could be taken or it does not cover the rectangle.
bool TextInWindow(const testing::RealGame& game, const Rect& rect, std::vector<bool>& text) {
  const std::optional<testing::Screenshot> shot = game.Shot();
  if (!shot || shot->width < rect.x + rect.width || shot->height < rect.y + rect.height) {
    return false;
  }
  text = TextPixelsIn(*shot, rect);
  return true;
}

// The demo's title entries are slate until the pointer highlights them.
constexpr std::uint32_t kTitleEntryColour = 0x22303E;

// Both game programs open a real window on a virtual X server, start from the title menu and
// type the opening page into the message window; a real click goes on with the text, the
// screenshot shows text on the window's board; and the program ends cleanly when the system
// asks it to stop. The game folder is a copy of the built demo.
TEST(RealWindowTest, GameProgramsTypeTextTakeAClickAndStopCleanly) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  const std::optional<Rect> window = MessageWindowOfOpeningScript();
  ASSERT_TRUE(window) << "no 'window 0' line in the demo's open.scr";
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  for (const char* program : {"halcyra", "halcyra-gdi"}) {
    SCOPED_TRACE(program);
    testing::RealGame game(display, folder, (folder.Path() / "game" / program).string());
    ASSERT_TRUE(game.FindWindow());
    // The title menu comes first: once its start entry shows in full, a click on it starts.
    ASSERT_TRUE(testing::PollUntil([&] {
      const std::optional<testing::Screenshot> shot = game.Shot();
      return shot && shot->width >= 800 && shot->height >= 600 &&
             (shot->At(testing::kDemoStartX, testing::kDemoStartY) & 0xFFFFFF) == kTitleEntryColour;
    })) << "the title menu never showed";
    ASSERT_TRUE(game.Click(testing::kDemoStartX, testing::kDemoStartY));
    std::vector<bool> text;
    std::vector<bool> typedPage;
    // The page is typed once two screenshots in a row show the same text in the window.
    ASSERT_TRUE(testing::PollUntil([&] {
      if (!TextInWindow(game, *window, text)) return false;
      const bool settled = text == typedPage && Count(text) >= kTextPixelsOfTypedText;
      typedPage = text;
      return settled;
    })) << "the first page was never typed into the message window; it last held "
        << Count(text) << " text pixels";
    ASSERT_TRUE(game.Click(window->x + window->width / 2, window->y + window->height / 2));
    // The click moves the text on; what the window then shows is text again, not a blank board.
    EXPECT_TRUE(testing::PollUntil([&] {
      return TextInWindow(game, *window, text) && text != typedPage &&
             Count(text) >= kTextPixelsOfTypedText;
    })) << "after the click the window held "
        << Count(text) << " text pixels";
    EXPECT_EQ(game.Stop(), 0);
  }
}

// An engine installed in one folder plays a game folder elsewhere given with --game: the title
// menu shows, and the settings are written into the game folder, none beside the program.
TEST(RealWindowTest, TheGameOptionPlaysAGameFolderAwayFromTheProgram) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(folder.Path() / "engine");
  std::filesystem::rename(folder.Path() / "game" / "halcyra-gdi",
                          folder.Path() / "engine" / "halcyra-gdi");
  std::filesystem::remove(folder.Path() / "game" / "halcyra");
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  testing::RealGame game(display, folder, folder.File("engine/halcyra-gdi"), "", {},
                         {"--game", folder.File("game")});
  ASSERT_TRUE(game.FindWindow());
  EXPECT_TRUE(testing::PollUntil([&] {
    const std::optional<testing::Screenshot> shot = game.Shot();
    return shot && shot->width >= 800 && shot->height >= 600 &&
           (shot->At(testing::kDemoStartX, testing::kDemoStartY) & 0xFFFFFF) == kTitleEntryColour;
  })) << "the title menu never showed";
  EXPECT_EQ(game.Stop(), 0);
  EXPECT_TRUE(folder.Exists("game/halcyra-gdi.ini"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() / "engine"),
                          std::filesystem::directory_iterator()),
            1);
}

// A terminate signal, as at logout or shutdown, ends the game as a confirmed quit does: the
// settings, the read list and the exit save are written, and the program ends cleanly. The
// demo's title script hands over to a story script of two lines, so that an exit save is due.
TEST(RealWindowTest, ATerminateSignalWritesTheSettingsTheReadListAndTheExitSave) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  const std::string line = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8";  // あいうえお
  for (const char* written : {"halcyra.ini", "SaveXXX.dat", "Save700.dat"}) {
    std::filesystem::remove(folder.Path() / "game" / written);
  }
  folder.Write("game/scr/open.scr", "N\r\nchange story\r\n");
  folder.Write("game/scr/story.scr", "N\r\nwindow 0 0 400 800 200 64 72 28 4 _Window 20 8\r\n"
                                     "auto_ret_off\r\nA=1\r\n" + line + "\r\nret\r\nA=2\r\n" +
                                     line + "\r\nret\r\n");
  const Rect window{0, 400, 800, 200};
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  testing::RealGame game(display, folder, (folder.Path() / "game" / "halcyra").string());
  ASSERT_TRUE(game.FindWindow());
  std::vector<bool> text;
  ASSERT_TRUE(testing::PollUntil([&] {
    return TextInWindow(game, window, text) && Count(text) >= kTextPixelsOfTypedText;
  })) << "the story's first line was never shown";
  EXPECT_EQ(game.Stop(), 0);
  EXPECT_TRUE(folder.Exists("game/halcyra.ini"));
  EXPECT_TRUE(folder.Exists("game/SaveXXX.dat"));
  const std::string exitSave = folder.Read("game/Save700.dat");
  ASSERT_EQ(exitSave.size(), 1043508u);
  EXPECT_EQ(std::string(exitSave.c_str() + 8), "story");
}

// Waits until the message window's text stands still and differs from before (the typing of a
// line has finished); false when it never does.
bool SettledTextAfter(const testing::RealGame& game, const Rect& window, const std::vector<bool>& before,
                      std::vector<bool>& settled) {
  std::vector<bool> text;
  std::vector<bool> last;
  return testing::PollUntil([&] {
    if (!TextInWindow(game, window, text)) return false;
    const bool done = text == last && text != before && Count(text) >= kTextPixelsOfTypedText;
    last = text;
    if (done) settled = text;
    return done;
  });
}

// A player's evening and the next: the demo played in a real window, three lines read, the
// window closed and the quit confirmed without a save. Started again, the title's
// "つづきから" offers "前回の続きから"; a click on it shows the line the player left, as it was.
TEST(RealWindowTest, QuittingMidSceneWithoutASaveAndStartingAgainResumesAtTheSameLine) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  const std::optional<Rect> window = MessageWindowOfOpeningScript();
  ASSERT_TRUE(window) << "no 'window 0' line in the demo's open.scr";
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  for (const char* written : {"halcyra-gdi.ini", "SaveXXX.dat", "Save700.dat"}) {
    std::filesystem::remove(folder.Path() / "game" / written);
  }
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  const std::string program = (folder.Path() / "game" / "halcyra-gdi").string();
  auto titleShown = [](const testing::RealGame& game) {
    return testing::PollUntil([&] {
      const std::optional<testing::Screenshot> shot = game.Shot();
      return shot && shot->width >= 800 && shot->height >= 600 &&
             (shot->At(testing::kDemoStartX, testing::kDemoStartY) & 0xFFFFFF) == kTitleEntryColour;
    });
  };
  std::vector<bool> atQuit;
  {
    testing::RealGame game(display, folder, program, folder.File("stderr.txt"));
    ASSERT_TRUE(game.FindWindow());
    ASSERT_TRUE(titleShown(game)) << "the title menu never showed";
    ASSERT_TRUE(game.Click(testing::kDemoStartX, testing::kDemoStartY));
    ASSERT_TRUE(SettledTextAfter(game, *window, {}, atQuit)) << "the first line was never typed";
    for (int line = 0; line < 2; ++line) {
      ASSERT_TRUE(game.Click(window->x + window->width / 2, window->y + window->height / 2));
      const std::vector<bool> before = atQuit;
      ASSERT_TRUE(SettledTextAfter(game, *window, before, atQuit)) << "line " << line + 2 << " never showed";
    }
    ASSERT_TRUE(game.AskToClose());
    ASSERT_TRUE(testing::PollUntil([&] { return folder.Exists("stderr.txt") && !folder.Read("stderr.txt").empty(); }))
        << "no quit question";
    ASSERT_TRUE(game.PressKey("Left Return"));
    ASSERT_EQ(game.WaitForEnd(), 0);
  }
  ASSERT_TRUE(folder.Exists("game/Save700.dat")) << "quitting kept no place";
  // The lines read turn grey on the next reading; white, they show as they did at the quit.
  std::string settings = folder.Read("game/halcyra-gdi.ini");
  const std::size_t readGrey = settings.find("Readed=1");
  ASSERT_NE(readGrey, std::string::npos);
  settings.replace(readGrey, 8, "Readed=0");
  folder.Write("game/halcyra-gdi.ini", settings);
  testing::RealGame game(display, folder, program);
  ASSERT_TRUE(game.FindWindow());
  ASSERT_TRUE(titleShown(game)) << "the title menu never showed again";
  ASSERT_TRUE(game.Click(testing::kDemoStartX, testing::kDemoLoadY));
  const Rect heading{kResumeRowRect.x + 150, kResumeRowRect.y + 25, 200, 40};
  std::vector<bool> text;
  ASSERT_TRUE(testing::PollUntil([&] { return TextInWindow(game, heading, text) && Count(text) > 100; }))
      << "the load entry offered no place to resume";
  ASSERT_TRUE(game.Click(kResumeRowRect.x + kResumeRowRect.width / 2, kResumeRowRect.y + kResumeRowRect.height / 2));
  std::vector<bool> resumed;
  EXPECT_TRUE(testing::PollUntil([&] {
    return TextInWindow(game, *window, resumed) && resumed == atQuit;
  })) << "the window shows " << Count(resumed) << " text pixels, not the line left ("
      << Count(atQuit) << ")";
  EXPECT_EQ(game.Stop(), 0);
}

}  // namespace
}  // namespace halcyra
