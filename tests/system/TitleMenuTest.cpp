/*
 * Tests the title menu, first through its pure key-step functions and then by running a script
 * whose only line is "menu" with script_.Tick(). The fixture's poll callback feeds the running
 * menu one queued step per poll, such as a click on an entry or a latched key. It holds every step
 * back while the overlay slot still has a surface, so no step lands during the fade. Each test
 * then checks the state, sprites and files the chosen entry left behind. ClosingHost stands in for
 * the player screen host, so the End entry and the replay exit can be observed.
 */
#include "system/TitleMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scenario/EffectSupport.h"
#include "system/GameSystemOperations.h"
#include "system/PlayerScreenHost.h"
#include "system/SaveData.h"
#include "system/SaveLoadScreen.h"
#include "tests/support/ScriptFixture.h"
#include "tests/system/ScreenPictures.h"

namespace halcyra {
namespace {

// Records CloseProgram in the shared test host's closing flag and keeps the last ShowReplayExit
// value; AskComment accepts without touching the text.
class ClosingHost final : public PlayerScreenHost {
 public:
  explicit ClosingHost(testing::TestHost& host) : host_(host) {}
  bool AskComment(std::string&) override { return true; }
  void CloseProgram() override { host_.closing = true; }
  void ShowReplayExit(bool shown) override { replayExitShown = shown; }
  bool replayExitShown = false;

 private:
  testing::TestHost& host_;
};

// Entries run 0..4 and entry 2 is the extras one: without extras, down from 1 lands on 3 and up
// from 3 lands on 1; both ends wrap, and from kNoEntry up gives the last entry and down the first.
TEST(TitleMenuKeys, UpAndDownWrapAndStepOverADisabledExtrasEntry) {
  const struct {
    int from;
    bool extras;
    int up;
    int down;
  } cases[] = {{0, true, 4, 1},  {4, true, 3, 0},  {1, true, 0, 2},  {3, true, 2, 4},
               {1, false, 0, 3}, {3, false, 1, 4}, {0, false, 4, 1}, {4, false, 3, 0},
               {kNoEntry, false, 4, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(PreviousTitleEntry(c.from, c.extras), c.up) << c.from << " " << c.extras;
    EXPECT_EQ(NextTitleEntry(c.from, c.extras), c.down) << c.from << " " << c.extras;
  }
}

// The entries are strips at (512, 267): entry n is opaque in columns 40n..40n+30.
class TitleMenuTest : public testing::ScriptFixture {
 protected:
  // The background and the five button documents go into the folder before the script loads, so
  // the menu finds every picture it opens.
  TitleMenuTest() {
    OpenScene();
    RegisterGameSystem(script_);
    AttachPlayerScreenHost(&closer_);
    folder_.Write("cg/_MnBack.bmp", testing::BlackBmp(800, 600));
    const char* names[] = {"_MnStart", "_MnLoad", "_MnOmake", "_MnOption", "_MnEnd"};
    for (int n = 0; n < kTitleEntries; ++n) {
      folder_.Write(std::string("cg/") + names[n] + ".psd", testing::ButtonPsd(200, 40, 2, n * 40, n * 40 + 30));
    }
    // Background of the load screen, used when the Load entry is chosen.
    folder_.Write("cg/_MLLoadBack.bmp", testing::BlackBmp(800, 600));
    EXPECT_TRUE(Load("menu\r\n"));
    // The menu's steps begin once it has faded in; a click would only cut the fade short.
    host_.onPoll = [this] {
      // While the black cover is still up the step is only deferred, not dropped; once every step
      // has run, further polls do nothing.
      if (engine_.sprites->At(kOverlaySlot).GetSurface() != nullptr) return;
      if (step_ < steps_.size()) steps_[step_++]();
    };
  }
  // closer_ dies with the fixture, so the host must be detached before it goes.
  ~TitleMenuTest() override { AttachPlayerScreenHost(nullptr); }

  // Aims at column 10 of entry n's opaque strip and 13 rows below its top: entry 2 is clicked at
  // (602, 280).
  std::function<void()> ClickEntry(int n) {
    return [this, n] {
      host_.mouseX = 512 + n * 40 + 10;
      host_.mouseY = 280;
      engine_.input.SetInput(kInputAdvance, true);
    };
  }
  // Presses a key without moving the mouse, so only the key decides the highlight.
  std::function<void()> Latch(std::uint32_t bit) {
    return [this, bit] { engine_.input.SetInput(bit, true); };
  }

  ClosingHost closer_{host_};
  std::vector<std::function<void()>> steps_;
  std::size_t step_ = 0;
};

// The exit save stays: a new game started by mistake leaves the player's place to go back to.
TEST_F(TitleMenuTest, StartClearsTheStateButTheGlobalFlagsAndNamesTheFirstScript) {
  // variables[3] is the one read back as Variable('D'), counting A as 0.
  engine_.state->variables[3] = 7;
  engine_.state->flags[12] = 1;
  engine_.state->flags[1500] = 1;
  engine_.state->flags[2030] = 4;
  folder_.Write("Save700.dat", "exit save");
  bool savingBlocked = false;
  // The first step samples titleMenuActive while the menu is still up; the flag is checked again
  // after it has closed.
  steps_ = {[&] { savingBlocked = engine_.titleMenuActive; }, ClickEntry(kEntryStart)};
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(savingBlocked);
  EXPECT_FALSE(engine_.titleMenuActive);
  EXPECT_EQ(Variable('D'), 0);
  EXPECT_EQ(Flag(12), 0);
  EXPECT_EQ(Flag(1500), 1);
  EXPECT_EQ(Flag(2030), 4);
  EXPECT_EQ(std::string(engine_.state->ScriptName()), "open");
  EXPECT_EQ(folder_.Read("Save700.dat"), "exit save");
  // Sprite 150 holds the Start entry's button and is gone once the menu closes.
  EXPECT_EQ(engine_.sprites->At(150).GetSurface(), nullptr);
}

// A move to the next choice that runs back through the title ends at the start, and so does
// auto mode that ran to the title: the new game neither fast-forwards, skips nor plays itself.
TEST_F(TitleMenuTest, StartEndsFastForwardSkipAndAutoMode) {
  script_.SetFastForward(true);
  script_.SetSkipMode(true);
  script_.SetAutoMode(true);
  steps_ = {ClickEntry(kEntryStart)};
  ASSERT_TRUE(script_.Tick());
  EXPECT_FALSE(script_.IsFastForward());
  EXPECT_FALSE(engine_.skipMode);
  EXPECT_FALSE(engine_.autoMode);
}

TEST_F(TitleMenuTest, TheExtrasEntryShowsOnlyOnceF2000IsSetAndTheKeysSkipIt) {
  const struct {
    bool extras;
    int afterThreeDowns;
    int afterOneUp;
  } cases[] = {{false, kEntryOptions, kEntryLoad}, {true, kEntryExtras, kEntryLoad}};
  for (const auto& c : cases) {
    // Each case reloads the script and resets step_, because the steps list is replaced and the
    // previous case's menu has already ended.
    engine_.state->flags[2000] = c.extras ? 1 : 0;
    ASSERT_TRUE(Load("menu\r\n"));
    host_.mouseX = host_.mouseY = 0;  // off the entries
    bool extrasShown = false;
    std::vector<int> highlighted;
    auto noteHighlight = [&] {
      for (int n = 0; n < kTitleEntries; ++n) {
        // An entry counts as highlighted when its button sprite shows frame 1.
        if (engine_.sprites->At(150 + n).GetFrame() == 1) highlighted.push_back(n);
      }
    };
    // From no entry, three downs give 0,1,2 with extras and 0,1,3 without; one up then gives 1
    // either way.
    steps_ = {[&] { extrasShown = engine_.sprites->At(152).GetSurface() != nullptr; },
              Latch(kInputDown), Latch(kInputDown), Latch(kInputDown), noteHighlight,
              Latch(kInputUp), noteHighlight, ClickEntry(kEntryStart)};
    step_ = 0;
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ(extrasShown, c.extras);
    EXPECT_EQ(highlighted, (std::vector<int>{c.afterThreeDowns, c.afterOneUp})) << c.extras;
  }
}

TEST_F(TitleMenuTest, TheEndEntryClosesTheProgram) {
  steps_ = {ClickEntry(kEntryEnd)};
  // Tick returns false once the End entry asks the program to close.
  EXPECT_FALSE(script_.Tick());
  EXPECT_TRUE(host_.closing);
}

TEST_F(TitleMenuTest, TheLoadEntryOpensTheLoadScreenAndTheMenuComesBackAfterIt) {
  bool loadScreen = false;
  // Cancel leaves the load screen and the menu comes back, so the later Start click still reaches
  // it.
  steps_ = {ClickEntry(kEntryLoad), [&] { loadScreen = SaveLoadScreenOpen(); }, Latch(kInputCancel),
            ClickEntry(kEntryStart)};
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(loadScreen);
  EXPECT_EQ(std::string(engine_.state->ScriptName()), "open");
}

TEST_F(TitleMenuTest, TheMenuFadesInFromBlackAndOutAgainOnStart) {
  std::vector<int> levels;  // the black cover's opacity at every poll while it shows
  std::vector<bool> menuUnderCover;
  bool started = false;
  // Replaces the fixture's poll, so steps_ goes unused here; Start is clicked once, on the first
  // poll after the fade-in cover is gone.
  host_.onPoll = [&] {
    const CDIBSprite& cover = engine_.sprites->At(kOverlaySlot);
    if (cover.GetSurface() != nullptr) {
      levels.push_back(cover.GetOpacity());
      menuUnderCover.push_back(engine_.sprites->At(130).GetSurface() != nullptr);
    } else if (!started) {
      started = true;
      ClickEntry(kEntryStart)();
    }
  };
  ASSERT_TRUE(script_.Tick());
  ASSERT_GT(levels.size(), 4u);
  EXPECT_EQ(levels.front(), 255);
  const auto darkest = std::min_element(levels.begin(), levels.end());
  // Opacity must never rise before the darkest poll and never fall after it: a fade in, then a
  // fade out.
  EXPECT_TRUE(std::is_sorted(levels.begin(), darkest, std::greater<int>()));
  EXPECT_TRUE(std::is_sorted(darkest, levels.end()));
  EXPECT_GT(levels.back(), 200);
  // Sprite 130, the menu's background, must be present under the cover at every poll.
  EXPECT_EQ(std::count(menuUnderCover.begin(), menuUnderCover.end(), false), 0);
  EXPECT_EQ(engine_.sprites->At(130).GetSurface(), nullptr);
}

TEST_F(TitleMenuTest, TheScriptGoesOnAfterTheMenuOnceStarted) {
  ASSERT_TRUE(Load("menu\r\nD=5\r\n"));
  // A second start would mean the menu ran again instead of the line after it.
  steps_ = {ClickEntry(kEntryStart), ClickEntry(kEntryStart)};
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(Variable('D'), 5);
  // Only the first queued click ran, so the second Tick executed D=5 instead of reopening the
  // menu.
  EXPECT_EQ(step_, 1u);
}

TEST_F(TitleMenuTest, TheOptionsEntryShowsTheOptionScreenOverTheMenu) {
  folder_.Write("cg/_Op1Back.bmp", testing::BlackBmp(800, 600));
  bool optionScreen = false;
  bool menuHidden = false;
  bool menuBack = false;
  steps_ = {ClickEntry(kEntryOptions),
            [&] {
              // Sprite 230 holds the option screen's background, written just above.
              optionScreen = engine_.sprites->At(230).GetSurface() != nullptr;
              menuHidden = !engine_.sprites->At(130).IsShown();
            },
            Latch(kInputCancel),
            [&] { menuBack = engine_.sprites->At(130).IsShown() && engine_.sprites->At(230).GetSurface() == nullptr; },
            ClickEntry(kEntryStart)};
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(optionScreen);
  EXPECT_TRUE(menuHidden);
  EXPECT_TRUE(menuBack);
}

}  // namespace
}  // namespace halcyra
