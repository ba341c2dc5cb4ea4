// Saving, loading and the backlog on the demo game, the way a player reaches them: the menu's
// quick save and quick load at a key wait, and the wheel into the backlog and back out at an
// earlier line. Each run watches the engine frame by frame through the headless platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/TMainForm.h"
#include "platform/HeadlessPlatform.h"
#include "scenario/Backlog.h"
#include "system/SaveData.h"
#include "system/SaveLoadScreen.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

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

// The demo's three archives and its MIDI piece in a folder of their own, played headless by the
// software program with the given input until frameLimit frames were presented; watch sees every
// frame.
struct DemoRun {
  testing::TempFolder game;
  HeadlessOptions options;
  std::function<void(const Engine&)> watch;
  std::string finalState;
  std::vector<PopupMenuRecord> menus;
  std::vector<MessageBoxRecord> boxes;
  // The game folder cannot be written during the run (when the file system allows to stop it).
  bool readOnly = false;
  bool readOnlyHeld = false;
  std::vector<DialogRecord> dialogs;

  void Play(const std::string& input, int frameLimit) {
    for (const char* file : {"scr.dat", "cg.dat", "wav.dat", "nocturne.mid"}) {
      std::filesystem::copy_file(kGame / file, game.File(file));
    }
    std::optional<testing::ReadOnlyFolder> locked;
    if (readOnly) {
      locked.emplace(game.Path());
      readOnlyHeld = locked->Holds();
      if (!readOnlyHeld) return;
    }
    const std::filesystem::path startFolder = std::filesystem::current_path();
    options.frameLimit = frameLimit;
    HeadlessPlatform platform(options);
    std::string error;
    ASSERT_TRUE(platform.LoadInputScript(input, error)) << error;
    MainFormOptions form;
    form.forceSoftware = true;
    form.executablePath = game.File("halcyra-gdi");
    {
      TMainForm mainForm(platform, form);
      platform.SetFrameObserver([&](int, const std::uint32_t*, int, int) {
        if (watch) watch(mainForm.GetEngine());
      });
      EXPECT_TRUE(mainForm.Run());
      finalState = LiveStateBytes(*mainForm.GetEngine().state);
    }
    std::filesystem::current_path(startFolder);
    menus = platform.PopupMenus();
    boxes = platform.MessageBoxes();
    dialogs = platform.Dialogs();
  }
};

std::string Clicks(int count, int y) {
  std::string input;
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
               "wait rclick 400 300\nwait menu CmQSave\n"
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
  ASSERT_EQ(run.finalState.size(), atSave.size());
  EXPECT_TRUE(run.finalState == atSave) << "the state after the load differs from the state saved";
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
  ASSERT_EQ(run.finalState.size(), atSave.size());
  EXPECT_TRUE(run.finalState == atSave) << "the quick load did not bring back the state saved";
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
  ASSERT_EQ(resumed.finalState.size(), firstTime.finalState.size());
  EXPECT_TRUE(resumed.finalState == firstTime.finalState)
      << "the state after resuming differs from the state at the line's first reading";
  std::int32_t count = 0;
  std::memcpy(&count, resumed.finalState.data() + offsetof(GameState, backlogCount) - 4, sizeof count);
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
  EXPECT_TRUE(run.finalState == atSave) << "the state after the load differs from the state saved";
  for (const auto& [name, width, height] : {std::tuple("Save003s.bmp", 120, 90), std::tuple("Save003b.bmp", 800, 600)}) {
    const std::string bmp = run.game.Read(name);
    ASSERT_GT(bmp.size(), 26u) << name;
    std::int32_t size[2] = {};
    std::memcpy(size, bmp.data() + 18, sizeof size);
    EXPECT_EQ(size[0], width) << name;
    EXPECT_EQ(size[1], height) << name;
  }
}

}  // namespace
}  // namespace halcyra
