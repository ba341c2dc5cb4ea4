// The settings dialog's controls on the demo game, each set as a player sets it (the context
// menu's options item, a page, a control, OK): what it changes shows on the screen at once, the
// settings file keeps it, and the next start of the game reads it back and shows it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "graphics/CDIB.h"
#include "graphics/SpriteTable.h"
#include "script/Engine.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"

namespace halcyra {
namespace {

constexpr int kWidth = 800;
constexpr int kFrames = 300;
// A point of the message window's board that no text, icon or frame covers.
constexpr int kBoardX = 760;
constexpr int kBoardY = 560;
constexpr int kCornerHeight = 28;  // the corner text's picture
// A point of the board that the settings dialog (720 x 520 in the middle) leaves uncovered.
constexpr int kBesideDialogX = 50;
constexpr int kBesideDialogY = 575;

// What a run of the demo showed.
struct Seen {
  std::vector<std::uint32_t> frame;  // the last frame presented
  int cornerWidth = 0;               // the width of the corner text's picture; 0 for none
  std::vector<std::uint32_t> times;  // the virtual clock at each frame presented after the dialog
  Settings settings;                 // as the run ended
};

int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); }

// The most frames presented within any one virtual second.
int MostFramesInASecond(const std::vector<std::uint32_t>& times) {
  int most = 0;
  std::size_t first = 0;
  for (std::size_t last = 0; last < times.size(); ++last) {
    while (times[last] - times[first] >= 1000) ++first;
    most = std::max(most, static_cast<int>(last - first + 1));
  }
  return most;
}

// The pixels of the top-left corner's text line that differ between two frames.
int CornerPixelsChanged(const Seen& before, const Seen& after) {
  int changed = 0;
  for (int y = 0; y < kCornerHeight; ++y) {
    for (int x = 0; x < kWidth / 2; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * kWidth + x);
      if (before.frame[at] != after.frame[at]) ++changed;
    }
  }
  return changed;
}

Seen Play(testing::DemoRun& run, const std::string& input) {
  Seen seen;
  run.watch = [&seen](const Engine& engine) {
    const CDIBSprite& corner = engine.sprites->At(SpriteTable::kDebugSlot);
    seen.cornerWidth = corner.GetSurface() != nullptr ? corner.GetWidth() : 0;
    seen.settings = engine.settings;
  };
  run.watchPixels = [&seen](const std::uint32_t* pixels, int width, int height) {
    seen.frame.assign(pixels, pixels + static_cast<std::ptrdiff_t>(width) * height);
  };
  run.watchClock = [&seen](std::uint32_t ticks) { seen.times.push_back(ticks); };
  run.Play(input, kFrames);
  if (!run.dialogs.empty()) {
    const auto shownBefore =
        std::min(static_cast<std::size_t>(run.dialogs.back().frame), seen.times.size());
    seen.times.erase(seen.times.begin(),
                     seen.times.begin() + static_cast<std::ptrdiff_t>(shownBefore));
  }
  // The menu and the dialog draw themselves at the moment of the input they answer, several
  // pictures at one time; the game's frames come one a moment.
  seen.times.erase(std::unique(seen.times.begin(), seen.times.end()), seen.times.end());
  return seen;
}

std::string SettingsDialog(const std::string& page, const std::string& sets) {
  return std::string(testing::kPassDemoTitle) + "wait rclick 400 300\nwait menu CmOption\n" +
         "wait dialog page " + page + "\n" + sets + "+0 dialog press BtOk\n" +
         "wait click 400 300\n";  // the next line types itself out
}

struct Case {
  const char* name;
  const char* page;
  const char* sets;  // the input lines that set the page's controls
  std::function<bool(const Settings&)> kept;
  // What the screen shows with the setting, against the same run without it.
  std::function<void(const Seen& plain, const Seen& set)> shows;
};

void ShowsTheWindowTinted(const Seen& plain, const Seen& set) {
  const std::size_t at = static_cast<std::size_t>(kBoardY * kWidth + kBoardX);
  EXPECT_GE(Channel(set.frame[at], 16), Channel(plain.frame[at], 16) + 60);
  EXPECT_LE(std::abs(Channel(set.frame[at], 8) - Channel(plain.frame[at], 8)), 2);
  EXPECT_LE(std::abs(Channel(set.frame[at], 0) - Channel(plain.frame[at], 0)), 2);
}

std::function<void(const Seen&, const Seen&)> ShowsCornerText(int fewest, int most) {
  return [fewest, most](const Seen& plain, const Seen& set) {
    EXPECT_EQ(plain.cornerWidth, 0);
    EXPECT_GE(set.cornerWidth, 12 * fewest + 4);
    EXPECT_LE(set.cornerWidth, 12 * most + 4);
    EXPECT_GT(CornerPixelsChanged(plain, set), 50);
  };
}

std::function<void(const Seen&, const Seen&)> ShowsAtMost(int framesPerSecond) {
  return [framesPerSecond](const Seen& plain, const Seen& set) {
    EXPECT_GT(MostFramesInASecond(plain.times), framesPerSecond + 10);
    EXPECT_LE(MostFramesInASecond(set.times), framesPerSecond);
    EXPECT_GE(MostFramesInASecond(set.times), framesPerSecond - 3);
  };
}

TEST(DemoSettingsEffectsTest, EachControlShowsItsEffectAndTheNextStartKeepsIt) {
  const Case cases[] = {
      {"window colour", "TsWindow", "+0 dialog set TbRed 255\n",
       [](const Settings& s) { return s.window.red == 255 && s.window.green == 0; },
       ShowsTheWindowTinted},
      {"read ratio", "TsEtc", "+0 dialog set RgTime 1\n",
       [](const Settings& s) { return s.display.time == 1; },
       ShowsCornerText(9, 11)},  // 既読率 N%
      {"time and date", "TsEtc", "+0 dialog set RgTime 2\n+0 dialog set CbDate 1\n",
       [](const Settings& s) { return s.display.time == 2 && s.display.date; },
       ShowsCornerText(16, 16)},  // 2000/01/01 00:00
      {"15 fps", "TsSystem", "+0 dialog set RgDrawWait 0\n",
       [](const Settings& s) { return s.display.drawWait == 0; }, ShowsAtMost(15)},
      {"30 fps", "TsSystem", "+0 dialog set RgDrawWait 1\n",
       [](const Settings& s) { return s.display.drawWait == 1; }, ShowsAtMost(30)},
  };
  testing::DemoRun plainRun;
  const Seen plain = Play(plainRun, SettingsDialog("TsEtc", ""));
  const Seen plainAgain = Play(plainRun, testing::kPassDemoTitle);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::DemoRun run;
    const Seen set = Play(run, SettingsDialog(c.page, c.sets));
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].answer, "BtOk");
    EXPECT_TRUE(c.kept(set.settings));
    c.shows(plain, set);
    const Seen again = Play(run, testing::kPassDemoTitle);
    EXPECT_TRUE(c.kept(again.settings));
    c.shows(plainAgain, again);
  }
}

// The opacity slider moved while the dialog is open: the frames that follow show the message
// window at the new opacity before the dialog closes, in both renderers; Cancel puts it back.
TEST(DemoSettingsEffectsTest, TheOpacitySliderShowsAtOnceInBothRenderers) {
  for (const bool accelerated : {false, true}) {
    SCOPED_TRACE(accelerated ? "accelerated" : "software");
    testing::DemoRun run;
    run.accelerated = accelerated;
    bool drawnAsAsked = true;
    run.watch = [&drawnAsAsked, accelerated](const Engine& engine) {
      drawnAsAsked = drawnAsAsked && engine.display->UseDirect3D() == accelerated;
    };
    std::vector<std::uint32_t> board;  // a pixel of the board beside the dialog, every frame
    run.watchPixels = [&board](const std::uint32_t* pixels, int, int) {
      board.push_back(pixels[kBesideDialogY * kWidth + kBesideDialogX]);
    };
    run.Play(std::string(testing::kPassDemoTitle) +
                 "wait rclick 400 300\nwait menu CmOption\nwait dialog page TsWindow\n"
                 "+0 dialog set TbAlpha 255\n+0 dialog press BtCancel\n",
             kFrames);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].answer, "BtCancel");
    const auto opened = static_cast<std::size_t>(run.dialogs[0].frame);
    ASSERT_GT(opened, 0u);
    ASSERT_GT(board.size(), opened);
    const std::uint32_t before = board[opened - 1];
    EXPECT_NE(std::find_if(board.begin() + static_cast<std::ptrdiff_t>(opened), board.end(),
                           [before](std::uint32_t pixel) { return pixel != before; }),
              board.end());
    EXPECT_EQ(board.back(), before);
    EXPECT_TRUE(drawnAsAsked);
  }
}

}  // namespace
}  // namespace halcyra
