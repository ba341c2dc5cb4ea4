// Names that a game's scripts, saves, backlog and tables hand the engine never reach files
// outside the game folder: each way in meets a real file beside the game folder, and the file is
// neither shown nor run; the player is told the file cannot be found or opened.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "scenario/Backlog.h"
#include "scenario/ScenarioStatements.h"
#include "script/ScriptTexts.h"
#include "system/BacklogScreen.h"
#include "system/RecallScript.h"
#include "system/SaveData.h"
#include "system/SaveRecordFile.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/scenario/MessageFixture.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

// A folder beside the game folder, holding a picture and a script a hostile name points at.
class OutsideNamesTest : public testing::MessageFixture {
 protected:
  OutsideNamesTest() {
    RegisterScenarioStatements(script_);
    KeepGamePathsInGame(true);
    // The outside scripts set E: a run of one shows in the live state. Each way in names a
    // script of its own, since the same error box is shown only once a run.
    for (const char* name : {"evil1", "evil2", "evil3", "evil4", "evil5"}) {
      outside_.Write(std::string(name) + ".scr", "N\r\nE=1\r\n");
    }
    const testing::Bytes bmp = testing::MakeBmp(4, 4, 24, 0, {}, testing::Bytes(4 * 12, 0x80));
    outside_.Write("x.bmp", std::string(bmp.begin(), bmp.end()));
    // The extras' own music, which the end of a recollection starts again.
    folder_.Write("wav/bgm12.wav", soundtest::PcmWave(1, 44100, 16, std::string(4410, '\x03')));
  }
  ~OutsideNamesTest() override { KeepGamePathsInGame(false); }

  // From a game path's first folder ("scr\\", "cg\\") up out of the game folder into the outside
  // folder: "..\\..\\halcyra-test-XXXXXX\\NAME".
  std::string Outside(const std::string& name) const {
    return "..\\..\\" + outside_.Path().filename().string() + "\\" + name;
  }
  // A save of the live state naming the outside script, written as the slot's file.
  void WriteSaveNamingOutside(int slot, const std::string& name) {
    GameState record = *engine_.state;
    record.SetScriptName(Outside(name));
    ASSERT_TRUE(WriteRecordFile(engine_, SlotFileName(slot), record));
  }

  bool ShowsOutsidePicture() const {
    return engine_.sprites->At(0).GetFileName().find("x.bmp") != std::string::npos;
  }

  testing::TempFolder outside_;
};

struct WayIn {
  const char* name;
  std::function<void()> run;
  const char* box;  // the text the player is told
};

TEST_F(OutsideNamesTest, NoWayInReadsAFileOutsideTheGameFolder) {
  ASSERT_TRUE(Load(kWindow0, "day1"));
  ASSERT_TRUE(RunToEnd());
  const std::vector<WayIn> ways = {
      {"picture statement",
       [this] {
         Load("bg1 " + Outside("x") + "\r\n", "day1");
         RunToEnd();
       },
       Tr(script_texts::kFileMissing)},
      {"script change",
       [this] {
         Load("change " + Outside("evil1") + "\r\n", "day1");
         RunToEnd();
       },
       Tr(script_texts::kFileMissing)},
      {"slot load",
       [this] {
         WriteSaveNamingOutside(1, "evil2");
         LoadSlot(script_, 1, true);
       },
       Tr(script_texts::kFileMissing)},
      {"quick load",
       [this] {
         WriteSaveNamingOutside(kQuickSlot, "evil3");
         LoadSlot(script_, kQuickSlot, true);
       },
       Tr(script_texts::kFileMissing)},
      {"backlog resume",
       [this] {
         GameState& state = *engine_.state;
         state.backlogCount = 1;
         GameState::CopyName(LogEntryAt(state, 1).scriptName, Outside("evil4"));
         ResumeFromLogEntry(script_, 1);
       },
       Tr(script_texts::kCannotOpen)},
      {"recollection", [this] { RunRecollection(script_, Outside("evil5"), 0, false); },
       Tr(script_texts::kCannotOpen)},
  };
  for (const WayIn& way : ways) {
    ASSERT_TRUE(Load("E=0\r\n", "day1"));
    ASSERT_TRUE(RunToEnd());
    const std::size_t before = Boxes().size();
    way.run();
    EXPECT_EQ(Variable('E'), 0) << way.name;
    EXPECT_FALSE(ShowsOutsidePicture()) << way.name;
    ASSERT_EQ(Boxes().size(), before + 1) << way.name;
    EXPECT_NE(Boxes().back().find(way.box), std::string::npos) << way.name << ": " << Boxes().back();
  }
}

}  // namespace
}  // namespace halcyra
