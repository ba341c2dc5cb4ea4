#include "system/TitleMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "system/GameSystemOperations.h"
#include "system/PlayerScreenHost.h"
#include "system/SaveData.h"
#include "system/SaveLoadScreen.h"
#include "tests/support/ScriptFixture.h"
#include "tests/system/ScreenPictures.h"

namespace halcyra {
namespace {

class ClosingHost final : public PlayerScreenHost {
 public:
  explicit ClosingHost(testing::TestHost& host) : host_(host) {}
  bool AskComment(std::string&) override { return true; }
  void CloseProgram() override { host_.closing = true; }

 private:
  testing::TestHost& host_;
};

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
  TitleMenuTest() {
    OpenScene();
    RegisterGameSystem(script_);
    AttachPlayerScreenHost(&closer_);
    folder_.Write("cg/_MnBack.bmp", testing::BlackBmp(800, 600));
    const char* names[] = {"_MnStart", "_MnLoad", "_MnOmake", "_MnOption", "_MnEnd"};
    for (int n = 0; n < kTitleEntries; ++n) {
      folder_.Write(std::string("cg/") + names[n] + ".psd", testing::ButtonPsd(200, 40, 2, n * 40, n * 40 + 30));
    }
    folder_.Write("cg/_MLLoadBack.bmp", testing::BlackBmp(800, 600));
    EXPECT_TRUE(Load("menu\r\n"));
    host_.onPoll = [this] {
      if (step_ < steps_.size()) steps_[step_++]();
    };
  }
  ~TitleMenuTest() override { AttachPlayerScreenHost(nullptr); }

  std::function<void()> ClickEntry(int n) {
    return [this, n] {
      host_.mouseX = 512 + n * 40 + 10;
      host_.mouseY = 280;
      engine_.input.SetInput(kInputAdvance, true);
    };
  }
  std::function<void()> Latch(std::uint32_t bit) {
    return [this, bit] { engine_.input.SetInput(bit, true); };
  }

  ClosingHost closer_{host_};
  std::vector<std::function<void()>> steps_;
  std::size_t step_ = 0;
};

TEST_F(TitleMenuTest, StartClearsTheStateButTheGlobalFlagsAndNamesTheFirstScript) {
  engine_.state->variables[3] = 7;
  engine_.state->flags[12] = 1;
  engine_.state->flags[1500] = 1;
  engine_.state->flags[2030] = 4;
  folder_.Write("Save700.dat", "exit save");
  bool savingBlocked = false;
  steps_ = {[&] { savingBlocked = engine_.titleMenuActive; }, ClickEntry(kEntryStart)};
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(savingBlocked);
  EXPECT_FALSE(engine_.titleMenuActive);
  EXPECT_EQ(Variable('D'), 0);
  EXPECT_EQ(Flag(12), 0);
  EXPECT_EQ(Flag(1500), 1);
  EXPECT_EQ(Flag(2030), 4);
  EXPECT_EQ(std::string(engine_.state->ScriptName()), "open");
  EXPECT_FALSE(std::filesystem::exists(folder_.File("Save700.dat")));
  EXPECT_EQ(engine_.sprites->At(150).GetSurface(), nullptr);
}

TEST_F(TitleMenuTest, TheExtrasEntryShowsOnlyOnceF2000IsSetAndTheKeysSkipIt) {
  const struct {
    bool extras;
    int afterThreeDowns;
    int afterOneUp;
  } cases[] = {{false, kEntryOptions, kEntryLoad}, {true, kEntryExtras, kEntryLoad}};
  for (const auto& c : cases) {
    engine_.state->flags[2000] = c.extras ? 1 : 0;
    ASSERT_TRUE(Load("menu\r\n"));
    host_.mouseX = host_.mouseY = 0;  // off the entries
    bool extrasShown = false;
    std::vector<int> highlighted;
    auto noteHighlight = [&] {
      for (int n = 0; n < kTitleEntries; ++n) {
        if (engine_.sprites->At(150 + n).GetFrame() == 1) highlighted.push_back(n);
      }
    };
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
  EXPECT_FALSE(script_.Tick());
  EXPECT_TRUE(host_.closing);
}

TEST_F(TitleMenuTest, TheLoadEntryOpensTheLoadScreenAndTheMenuComesBackAfterIt) {
  bool loadScreen = false;
  steps_ = {ClickEntry(kEntryLoad), [&] { loadScreen = SaveLoadScreenOpen(); }, Latch(kInputCancel),
            ClickEntry(kEntryStart)};
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(loadScreen);
  EXPECT_EQ(std::string(engine_.state->ScriptName()), "open");
}

}  // namespace
}  // namespace halcyra
