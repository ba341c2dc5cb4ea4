// The player's place kept from one evening to the next on the demo game: quitting mid-scene
// without a save and starting again, the title's "つづきから" offers the place left
// ("前回の続きから") and resumes there; a quick save made before a quit loads after the restart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scenario/Backlog.h"
#include "script/Engine.h"
#include "system/ResumeOffer.h"
#include "system/SaveData.h"
#include "system/SaveLoadScreen.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"

namespace halcyra {
namespace {

using testing::DemoRun;

// The state as a save file holds it, without the checksum word and with the backlog slots that
// hold no entry cleared (a load drops entries without wiping their slots).
std::string LiveStateBytes(const GameState& state) {
  GameState copy = state;
  for (int k = copy.backlogCount + 1; k <= GameState::kBacklogEntries; ++k) {
    std::memset(static_cast<void*>(&LogEntryAt(copy, k)), 0, sizeof(LogEntry));
  }
  const auto* bytes = reinterpret_cast<const char*>(&copy);
  return std::string(bytes + 4, sizeof copy - 4);
}

std::string FinalBytes(const DemoRun& run) {
  return run.finalState ? LiveStateBytes(*run.finalState) : std::string();
}

std::string Clicks(int count) {
  std::string input = testing::kPassDemoTitle;
  for (int wait = 0; wait < count; ++wait) input += "wait click 400 300\n";
  return input;
}

const std::string kQuit = "wait close\nwait box Yes\n";
const std::string kLoadEntry =
    std::to_string(testing::kDemoStartX) + " " + std::to_string(testing::kDemoLoadY);
// The middle of the offer's rows.
const std::string kResumeRowPoint = std::to_string(kResumeRowRect.x + kResumeRowRect.width / 2) + " " +
                                    std::to_string(kResumeRowRect.y + kResumeRowRect.height / 2);
const std::string kLoadScreenRowPoint =
    std::to_string(kLoadScreenRowRect.x + kLoadScreenRowRect.width / 2) + " " +
    std::to_string(kLoadScreenRowRect.y + kLoadScreenRowRect.height / 2);

// Four lines in, the player closes the window and confirms: the exit save and its thumbnail are
// written. The next start passes the title's load entry and the offer's resume row: the game
// waits at the line it was left at, in the state it had, and the exit save is still there.
TEST(DemoResumeTest, QuittingMidSceneAndContinuingResumesAtTheSameLine) {
  DemoRun run;
  run.Play(Clicks(4) + kQuit, 3000);
  ASSERT_EQ(run.boxes.size(), 1u) << "only the quit question is asked";
  ASSERT_TRUE(run.game.Exists(SlotFileName(kExitSlot)));
  EXPECT_TRUE(run.game.Exists("Save700s.bmp"));
  const std::string atQuit = FinalBytes(run);
  const std::string exitSave = run.game.Read(SlotFileName(kExitSlot));
  bool offered = false;
  run.watch = [&](const Engine& engine) {
    offered = offered || (engine.titleMenuActive && engine.sprites->At(235).GetSurface() != nullptr);
  };
  run.Play("wait click " + kLoadEntry + "\nwait click " + kResumeRowPoint + "\n", 3000);
  EXPECT_TRUE(offered) << "the load entry did not offer the exit save";
  EXPECT_TRUE(run.boxes.empty());
  ASSERT_EQ(FinalBytes(run).size(), atQuit.size());
  EXPECT_TRUE(FinalBytes(run) == atQuit) << "the state after resuming differs from the state at the quit";
  EXPECT_TRUE(run.game.Read(SlotFileName(kExitSlot)) == exitSave) << "loading changed or deleted the exit save";
}

// A new game started from the title keeps the exit save: the next start still resumes at the
// place left, until a new exit save replaces it.
TEST(DemoResumeTest, ANewGameKeepsTheExitSaveUntilTheNextQuit) {
  DemoRun run;
  run.Play(Clicks(4) + kQuit, 3000);
  const std::string atQuit = FinalBytes(run);
  const std::string exitSave = run.game.Read(SlotFileName(kExitSlot));
  run.Play(Clicks(1), 600);
  EXPECT_TRUE(run.game.Read(SlotFileName(kExitSlot)) == exitSave) << "starting a new game dropped the exit save";
  run.Play("wait click " + kLoadEntry + "\nwait click " + kResumeRowPoint + "\n", 3000);
  EXPECT_TRUE(FinalBytes(run) == atQuit);
  run.Play(Clicks(2) + kQuit, 3000);
  EXPECT_FALSE(run.game.Read(SlotFileName(kExitSlot)) == exitSave) << "the new quit did not replace the exit save";
}

// The offer's second row, and the keyboard's Down and Enter, go on to the load screen; Escape
// goes back to the title menu without loading.
TEST(DemoResumeTest, TheOffersOtherRowOpensTheLoadScreenAndEscapeGoesBack) {
  DemoRun run;
  run.Play(Clicks(3) + kQuit, 3000);
  const struct {
    const char* name;
    std::string input;
    bool loadScreen;
  } cases[] = {
      {"pointer", "wait click " + kLoadEntry + "\nwait click " + kLoadScreenRowPoint + "\n", true},
      {"keys", "wait click " + kLoadEntry + "\nwait key Down\nwait key Enter\n", true},
      {"escape", "wait click " + kLoadEntry + "\nwait key Escape\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool loadScreen = false;
    bool titleAfterOffer = false;
    bool offered = false;
    run.watch = [&](const Engine& engine) {
      loadScreen = loadScreen || SaveLoadScreenOpen();
      const bool offerShown = engine.sprites->At(235).GetSurface() != nullptr;
      titleAfterOffer = titleAfterOffer || (offered && !offerShown && engine.titleMenuActive);
      offered = offered || offerShown;
    };
    run.Play(c.input, 800);
    EXPECT_TRUE(offered);
    EXPECT_EQ(loadScreen, c.loadScreen);
    EXPECT_TRUE(titleAfterOffer);
    EXPECT_TRUE(run.boxes.empty());
  }
}

// A quick save made before a quit survives the restart: the menu's quick load brings it back.
TEST(DemoResumeTest, AQuickSaveMadeBeforeAQuitLoadsAfterTheRestart) {
  DemoRun run;
  std::string atSave;
  run.watch = [&](const Engine& engine) {
    if (atSave.empty() && run.game.Exists(SlotFileName(kQuickSlot))) atSave = LiveStateBytes(*engine.state);
  };
  run.Play(Clicks(3) + "wait rclick 400 300\nwait menu CmQSave\n+30 click 400 500\nwait click 400 500\n" + kQuit,
           3000);
  ASSERT_FALSE(atSave.empty()) << "no quick save was written";
  run.watch = nullptr;
  run.Play(Clicks(1) + "wait rclick 400 300\nwait menu CmQLoad\n", 3000);
  ASSERT_EQ(run.menus.size(), 1u);
  EXPECT_EQ(run.menus[0].answer, "CmQLoad");
  ASSERT_EQ(FinalBytes(run).size(), atSave.size());
  EXPECT_TRUE(FinalBytes(run) == atSave) << "the quick load after the restart differs from the state saved";
}

}  // namespace
}  // namespace halcyra
