// Saving, loading and the backlog on the demo game, the way a player reaches them: the menu's
// quick save and quick load at a key wait, and the wheel into the backlog and back out at an
// earlier line. Each run watches the engine frame by frame through the headless platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "scenario/Backlog.h"
#include "script/Engine.h"
#include "system/ResumeOffer.h"
#include "system/SaveData.h"
#include "system/SaveLoadScreen.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

// The state as a save file holds it, without the checksum word, and with the backlog slots that
// hold no entry cleared: a load or a resume drops entries without wiping their slots.
std::string LiveStateBytes(const GameState& state) {
  GameState copy = state;
  for (int k = copy.backlogCount + 1; k <= GameState::kBacklogEntries; ++k) {
    std::memset(static_cast<void*>(&LogEntryAt(copy, k)), 0, sizeof(LogEntry));
  }
  const auto* bytes = reinterpret_cast<const char*>(&copy);
  return std::string(bytes + 4, sizeof copy - 4);
}

using testing::DemoRun;

// The state as the last run left it, as LiveStateBytes gives it; empty when the run never began.
std::string FinalBytes(const DemoRun& run) {
  return run.finalState ? LiveStateBytes(*run.finalState) : std::string();
}

// Slot 3's pictures beside the save are the 120 x 90 thumbnail and the 800 x 600 big picture.
void ExpectSlotThreePictures(const testing::TempFolder& game) {
  for (const auto& [name, width, height] : {std::tuple("Save003s.bmp", 120, 90), std::tuple("Save003b.bmp", 800, 600)}) {
    const std::string bmp = game.Read(name);
    ASSERT_GT(bmp.size(), 26u) << name;
    std::int32_t size[2] = {};
    std::memcpy(size, bmp.data() + 18, sizeof size);
    EXPECT_EQ(size[0], width) << name;
    EXPECT_EQ(size[1], height) << name;
  }
}

// The title passed with its start entry, then count clicks at the waits.
std::string Clicks(int count, int y) {
  std::string input = testing::kPassDemoTitle;
  for (int wait = 0; wait < count; ++wait) input += "wait click 400 " + std::to_string(y) + "\n";
  return input;
}

// Ten waits to the choice, a click on its first bar, then at the first line after it the menu's
// quick save; play goes on for two lines, and at the third the menu's quick load brings back the
// line of the save with the state it had. (The third line's log entry is never seen in a frame:
// the load comes in the wait's first poll.)
TEST(DemoSaveLoadTest, AQuickLoadFromTheMenuBringsBackTheStateOfTheQuickSave) {
  DemoRun run;
  std::string atSave;
  int countAtSave = -1;
  int choiceAtSave = 0;
  int mostLinesAfterSave = -1;
  run.watch = [&](const Engine& engine) {
    const GameState& state = *engine.state;
    if (atSave.empty() && run.game.Exists(SlotFileName(kQuickSlot))) {
      atSave = LiveStateBytes(state);
      countAtSave = state.backlogCount;
      choiceAtSave = state.variables['S' - 'A'];
    } else if (!atSave.empty()) {
      mostLinesAfterSave = std::max(mostLinesAfterSave, state.backlogCount);
    }
  };
  run.Play(Clicks(10, 300) + "wait click 400 138\n"
               "wait rclick 400 300\nmenu CmQSave\n"
               "+30 click 400 500\n"
               "wait click 400 500\n"
               "wait rclick 400 300\nwait menu CmQLoad\n",
           3000);
  EXPECT_TRUE(run.boxes.empty());
  ASSERT_EQ(run.menus.size(), 2u);
  EXPECT_EQ(run.menus[0].answer, "CmQSave");
  EXPECT_EQ(run.menus[1].answer, "CmQLoad");
  ASSERT_FALSE(atSave.empty()) << "no quick save was written";
  EXPECT_GT(mostLinesAfterSave, countAtSave) << "play did not go on past the save";
  const std::string file = run.game.Read(SlotFileName(kQuickSlot));
  ASSERT_EQ(file.size(), sizeof(GameState));
  EXPECT_TRUE(file.compare(4, std::string::npos, atSave) == 0) << "the file differs from the state saved";
  ASSERT_EQ(FinalBytes(run).size(), atSave.size());
  EXPECT_TRUE(FinalBytes(run) == atSave) << "the state after the load differs from the state saved";
  EXPECT_TRUE(choiceAtSave == 1 || choiceAtSave == 2) << "the save was made after the choice";
}

// The XDG data folder of the player, for the life of the object.
class DataFolder {
 public:
  DataFolder() { setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1); }
  ~DataFolder() { unsetenv("XDG_DATA_HOME"); }
  // The player's own folder for a game folder: halcyra/ and the game folder's path with every
  // "/" written as "_".
  std::filesystem::path OwnFolderFor(const std::filesystem::path& game) const {
    std::string name = game.string().substr(1);
    std::replace(name.begin(), name.end(), '/', '_');
    return folder_.Path() / "halcyra" / name;
  }

 private:
  testing::TempFolder folder_;
};

// A game installed where the player cannot write: the quick save is written to the player's own
// folder under the XDG data folder and loads from there, and quitting writes the read list and
// the settings there too; nothing is written beside the game.
TEST(DemoSaveLoadTest, AReadOnlyGameFolderPlaysSavesAndLoadsThroughThePlayersOwnFolder) {
  const DataFolder data;
  DemoRun run;
  run.readOnly = true;
  const std::filesystem::path own = data.OwnFolderFor(run.game.Path());
  std::string atSave;
  run.watch = [&](const Engine& engine) {
    if (atSave.empty() && std::filesystem::exists(own / "Save800.dat")) {
      atSave = LiveStateBytes(*engine.state);
    }
  };
  run.Play(Clicks(10, 300) + "wait click 400 138\n"
               "wait rclick 400 300\nwait menu CmQSave\n"
               "+30 click 400 500\n"
               "wait click 400 500\n"
               "wait rclick 400 300\nwait menu CmQLoad\n"
               "wait close\nwait box Yes\n",
           3000);
  if (!run.readOnlyHeld) GTEST_SKIP() << "the file system cannot keep the game folder from being written";
  EXPECT_TRUE(run.boxes.size() == 1) << "only the quit question is asked";
  ASSERT_FALSE(atSave.empty()) << "no quick save in " << own;
  ASSERT_EQ(FinalBytes(run).size(), atSave.size());
  EXPECT_TRUE(FinalBytes(run) == atSave) << "the quick load did not bring back the state saved";
  EXPECT_TRUE(std::filesystem::exists(own / "SaveXXX.dat"));
  EXPECT_TRUE(std::filesystem::exists(own / "halcyra-gdi.ini"));
  std::vector<std::string> gameFiles;
  for (const auto& entry : std::filesystem::directory_iterator(run.game.Path())) {
    gameFiles.push_back(entry.path().filename().string());
  }
  std::sort(gameFiles.begin(), gameFiles.end());
  EXPECT_EQ(gameFiles, (std::vector<std::string>{"cg.dat", "nocturne.mid", "scr.dat", "wav.dat"}));
}

// At the fourth line the wheel opens the backlog; one more step of the wheel pages back to the
// end of the first page (Mira's second line) and Escape resumes there: the engine waits at that
// line in the state it had when the player first read it.
TEST(DemoSaveLoadTest, TheWheelOpensTheBacklogAndPlayResumesAtAnEarlierLine) {
  DemoRun resumed;
  bool backlogOpened = false;
  resumed.watch = [&](const Engine& engine) { backlogOpened = backlogOpened || engine.backlogOpen; };
  resumed.Play(Clicks(3, 300) + "wait wheel up\n+10 wheel up\n+10 key Escape\n", 1200);
  DemoRun firstTime;
  firstTime.Play(Clicks(1, 300), 1200);
  EXPECT_TRUE(backlogOpened);
  EXPECT_TRUE(resumed.boxes.empty());
  ASSERT_EQ(FinalBytes(resumed).size(), FinalBytes(firstTime).size());
  EXPECT_TRUE(FinalBytes(resumed) == FinalBytes(firstTime))
      << "the state after resuming differs from the state at the line's first reading";
  std::int32_t count = 0;
  std::memcpy(&count, FinalBytes(resumed).data() + offsetof(GameState, backlogCount) - 4, sizeof count);
  EXPECT_EQ(count, 2);
}

// At the second page the Save icon opens the save screen; the player picks slot 3, keeps the
// proposed comment and leaves. Play goes on a line, then the Load icon's screen loads slot 3
// from the list: the state is the one saved, and the slot's pictures are the two sizes.
TEST(DemoSaveLoadTest, TheSaveAndLoadScreensSaveIntoAChosenSlotAndLoadItBack) {
  DemoRun run;
  std::string atSave;
  bool loadScreenSeen = false;
  run.watch = [&](const Engine& engine) {
    if (atSave.empty() && run.game.Exists(SlotFileName(3))) atSave = LiveStateBytes(*engine.state);
    loadScreenSeen = loadScreenSeen || (SaveLoadScreenOpen() && !atSave.empty());
  };
  run.Play(Clicks(1, 300) +
               "wait click 450 445\n"  // the Save icon
               "wait move 190 273\nwait click 190 273\n"
               "wait dialog press BtOk\n"
               "wait key Escape\n"
               "+30 click 400 500\n"
               "wait click 402 445\n"  // the Load icon
               "wait move 190 273\nwait click 190 273\n",
           3000);
  EXPECT_TRUE(run.boxes.empty());
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].answer, "BtOk");
  ASSERT_FALSE(atSave.empty()) << "slot 3 was not written";
  EXPECT_TRUE(loadScreenSeen);
  const std::string file = run.game.Read(SlotFileName(3));
  ASSERT_EQ(file.size(), sizeof(GameState));
  const GameState& saved = *reinterpret_cast<const GameState*>(file.data());
  EXPECT_GT(std::strlen(saved.saveComment), 0u) << "the proposed comment was kept";
  EXPECT_TRUE(file.compare(4, std::string::npos, atSave) == 0) << "the file differs from the state saved";
  EXPECT_TRUE(FinalBytes(run) == atSave) << "the state after the load differs from the state saved";
  ExpectSlotThreePictures(run.game);
}

// The whole way round through the title: start, the Save icon's screen at the second page saves
// slot 3, the menu's return to the title brings back the title menu, and its load entry loads
// slot 3: play goes on in the state saved, and the slot's pictures are the two sizes.
TEST(DemoSaveLoadTest, ASlotSavedInPlayLoadsFromTheTitleMenusLoadEntry) {
  DemoRun run;
  std::string atSave;
  bool titleAfterSave = false;
  bool loadScreenFromTitle = false;
  run.watch = [&](const Engine& engine) {
    if (atSave.empty() && run.game.Exists(SlotFileName(3))) atSave = LiveStateBytes(*engine.state);
    if (atSave.empty()) return;
    titleAfterSave = titleAfterSave || engine.titleMenuActive;
    loadScreenFromTitle = loadScreenFromTitle || (engine.titleMenuActive && SaveLoadScreenOpen());
  };
  const std::string load = std::to_string(testing::kDemoStartX) + " " + std::to_string(testing::kDemoLoadY);
  // The return to the title kept the place in the exit save: the load entry offers it first,
  // and its second row goes on to the load screen.
  const std::string loadScreenRow = std::to_string(kLoadScreenRowRect.x + 20) + " " +
                                    std::to_string(kLoadScreenRowRect.y + 20);
  // Leaving the save screen, the wait goes on without a new wait for input: the popup comes
  // frames later.
  run.Play(Clicks(2, 300) +
               "wait click 450 445\n"  // the Save icon
               "wait move 190 273\nwait click 190 273\n"
               "wait dialog press BtOk\n"
               "wait key Escape\n"
               "+30 rclick 400 300\n+30 menu CmTitle\nwait box Yes\n"
               "wait move " + load + "\nwait click " + load + "\n"
               "wait click " + loadScreenRow + "\n"
               "wait move 190 273\nwait click 190 273\n",
           3000);
  ASSERT_EQ(run.boxes.size(), 1u) << "only the title question is asked";
  ASSERT_FALSE(atSave.empty()) << "slot 3 was not written";
  EXPECT_TRUE(titleAfterSave);
  EXPECT_TRUE(loadScreenFromTitle);
  ASSERT_EQ(FinalBytes(run).size(), atSave.size());
  EXPECT_TRUE(FinalBytes(run) == atSave) << "the state after the load differs from the state saved";
  ExpectSlotThreePictures(run.game);
}

// The slot's pictures show the scene the player saved from with both renderers: the accelerated
// one composes on the graphics card (SDL's software renderer here), and its pictures match the
// software compositor's.
TEST(DemoSaveLoadTest, BothRenderersSaveThePictureOfTheScene) {
  const std::string input = Clicks(2, 300) +
                            "wait click 450 445\n"  // the Save icon
                            "wait move 190 273\nwait click 190 273\n"
                            "wait dialog press BtOk\n"
                            "wait key Escape\n";
  std::vector<std::string> pictures;
  for (const char* renderer : {"software", "accelerated"}) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "game");
    testing::CopyDemoGame(folder.Path() / "game");
    folder.Write("input.txt", input);
    ASSERT_EQ(testing::RunTool(folder, {"run", folder.File("game"), "--frames", "400", "--renderer", renderer,
                                        "--input", folder.File("input.txt")}),
              0)
        << folder.Read("stderr.txt");
    for (const char* name : {"game/Save003b.bmp", "game/Save003s.bmp"}) {
      ASSERT_TRUE(folder.Exists(name)) << name << " " << renderer;
      const std::string bmp = folder.Read(name);
      const std::size_t dark = static_cast<std::size_t>(std::count(bmp.begin() + 54, bmp.end(), '\0'));
      EXPECT_LT(dark, (bmp.size() - 54) / 2) << name << " is mostly black with the " << renderer << " renderer";
      pictures.push_back(bmp);
    }
  }
  // The renderers blend a little differently: as their frames, the pictures agree within 8 a
  // channel but for at most 2 % of the bytes.
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& software = pictures[i];
    const std::string& accelerated = pictures[i + 2];
    ASSERT_EQ(software.size(), accelerated.size());
    std::size_t differing = 0;
    for (std::size_t at = 54; at < software.size(); ++at) {
      const int a = static_cast<unsigned char>(software[at]);
      const int b = static_cast<unsigned char>(accelerated[at]);
      if (std::abs(a - b) > 8) ++differing;
    }
    EXPECT_LE(differing, (software.size() - 54) / 50) << (i == 0 ? "big picture" : "thumbnail");
  }
}

}  // namespace
}  // namespace halcyra
