#include "system/SaveData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "scenario/Backlog.h"
#include "scenario/ScenarioStatements.h"
#include "system/GameSystemOperations.h"
#include "system/SaveRecordFile.h"
#include "system/SaveRequests.h"
#include "system/SaveTexts.h"
#include "system/SlotInfo.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KilledWrite.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

class SaveDataTest : public testing::ScriptFixture {
 protected:
  SaveDataTest() {
    engine_.display->SetErrorReporter(&reports_);
    RegisterGameSystem(script_);
    WriteScript("day1", "\r\nvo a01\r\nret\r\nvo a02\r\nret\r\n");
  }

  // A record of the script "day1" with the given format number and a correct checksum.
  static std::unique_ptr<GameState> Record(std::int32_t format = GameState::kFormatNumber) {
    auto record = MakeClearedRecord();
    record->SetScriptName("day1");
    record->formatNumber = format;
    return record;
  }
  void WriteSlot(int slot, GameState& record) {
    record.checksum = record.ComputeChecksum();
    folder_.Write(SlotFileName(slot), std::string(reinterpret_cast<const char*>(&record), sizeof record));
  }
  std::string LiveBytes() const {
    return std::string(reinterpret_cast<const char*>(engine_.state.get()), sizeof(GameState));
  }
  std::unique_ptr<GameState> ReadSlot(int slot) const {
    auto record = MakeClearedRecord();
    const std::string bytes = folder_.Read(SlotFileName(slot));
    std::memcpy(static_cast<void*>(record.get()), bytes.data(), std::min(bytes.size(), sizeof(GameState)));
    return record;
  }
  std::vector<int> ReportNumbers() const {
    std::vector<int> numbers;
    for (const testing::Report& report : reports_.reports) numbers.push_back(report.number);
    return numbers;
  }

  testing::RecordingReporter reports_;
};

TEST_F(SaveDataTest, DamagedOrOldSlotsAreRefusedWithTheLiveStateUntouched) {
  engine_.state->variables[0] = 77;
  engine_.state->flags[1500] = 1;
  const std::string before = LiveBytes();

  auto damaged = Record();
  WriteSlot(1, *damaged);
  std::string bytes = folder_.Read("Save001.dat");
  bytes.back() = '\x01';  // the last byte changed after the checksum was taken
  folder_.Write("Save001.dat", bytes);
  auto old = Record(699);
  WriteSlot(2, *old);

  EXPECT_FALSE(LoadSlot(script_, 1, true));
  EXPECT_FALSE(LoadSlot(script_, 2, true));
  EXPECT_FALSE(LoadSlot(script_, 3, true));  // no file
  EXPECT_EQ(ReportNumbers(), (std::vector<int>{8661, 8666, 8647}));
  EXPECT_EQ(reports_.reports[0].message, Tr(save_texts::kDamaged));
  EXPECT_EQ(reports_.reports[1].message, Tr(save_texts::kWrongVersion));
  EXPECT_EQ(reports_.reports[2].message, Tr(save_texts::kNoSaveData));
  EXPECT_TRUE(LiveBytes() == before);

  auto newer = Record(701);
  WriteSlot(4, *newer);
  EXPECT_TRUE(LoadSlot(script_, 4, true));
  EXPECT_EQ(engine_.state->formatNumber, 701);
}

TEST_F(SaveDataTest, GlobalFlagsSurviveTheLoadOfAnOlderSlot) {
  auto slot = Record();
  slot->flags[10] = 5;
  slot->flags[GameState::kFirstGlobalFlag] = 0;
  slot->flags[2020] = 0;
  slot->flags[1800] = 1;  // set in the slot, clear in the live state: stays set
  slot->flags[2030] = 9;  // an engine byte: taken from the file
  WriteSlot(7, *slot);
  GameState& live = *engine_.state;
  live.flags[10] = 3;
  live.flags[GameState::kFirstGlobalFlag] = 1;
  live.flags[2020] = 4;
  live.flags[2030] = 2;

  ASSERT_TRUE(LoadSlot(script_, 7, true));
  EXPECT_EQ(live.flags[10], 5);
  EXPECT_EQ(live.flags[GameState::kFirstGlobalFlag], 1);
  EXPECT_EQ(live.flags[2020], 4);
  EXPECT_EQ(live.flags[1800], 1);
  EXPECT_EQ(live.flags[2030], 9);
}

TEST_F(SaveDataTest, LoadingContinuesAtTheVoiceStatementOfTheSavedMessage) {
  auto slot = Record();
  slot->messageNumber = 1;
  slot->backlogCount = 3;
  slot->backlogWriteIndex = 3;
  WriteSlot(8, *slot);
  ASSERT_TRUE(LoadSlot(script_, 8, true));
  // "N\r\nvo a01\r\nret\r\nvo a02...": the second vo stands at byte 16, on line 4.
  EXPECT_EQ(script_.Reader().Position(), 16);
  EXPECT_EQ(script_.Reader().LineNumber(), 4);
  EXPECT_EQ(script_.ScriptPath(), "scr\\day1.scr");
  // The entry of the message current at the save is logged again when it is shown again.
  EXPECT_EQ(engine_.state->backlogCount, 2);
  EXPECT_EQ(engine_.state->backlogWriteIndex, 2);
}

// A slot resumes at the resume point of its newest backlog entry when that names the start of a
// statement of the script; a record of an older build (no point) or a point that lies outside
// the script or inside a word (the script changed since) resumes at the voice statement of the
// record's message number.
TEST_F(SaveDataTest, LoadingContinuesAtTheResumePointOfTheNewestEntryWhenItStartsAStatement) {
  // "N\r\nvo a01\r\nret\r\nvo a02\r\nret\r\n": "ret" starts at byte 11, the second vo at 16.
  struct Case {
    int resumePoint;
    int position;
  };
  const Case cases[] = {{11, 11}, {0, 16}, {17, 16}, {9999, 16}, {-5, 16}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.resumePoint);
    auto slot = Record();
    slot->messageNumber = 1;
    slot->backlogCount = 3;
    slot->backlogWriteIndex = 3;
    LogEntryAt(*slot, 1).resumePoint = test.resumePoint;
    WriteSlot(8, *slot);
    ASSERT_TRUE(LoadSlot(script_, 8, true));
    EXPECT_EQ(script_.Reader().Position(), test.position);
  }
}

TEST_F(SaveDataTest, TheTitleScriptWritesNoExitSave) {
  for (const char* name : {"open", "OPEN", "Open"}) {
    engine_.state->SetScriptName(name);
    EXPECT_TRUE(SaveOnExit(script_));
    EXPECT_FALSE(folder_.Exists("Save700.dat")) << name;
  }
  engine_.state->SetScriptName("day1");
  EXPECT_TRUE(SaveOnExit(script_));
  EXPECT_EQ(ReadSlot(kExitSlot)->ScriptName(), "day1");
  // A story that begins in the title script keeps its place once it has shown a line.
  engine_.state->SetScriptName("open");
  engine_.state->backlogCount = 1;
  EXPECT_TRUE(SaveOnExit(script_));
  EXPECT_EQ(ReadSlot(kExitSlot)->ScriptName(), "open");
}

TEST_F(SaveDataTest, NothingIsSavedOutsideScenarioModeTheTitleMenuOrARecollection) {
  engine_.titleMenuActive = true;
  EXPECT_TRUE(SaveSlot(script_, 5));
  engine_.titleMenuActive = false;
  engine_.recollectionRunning = true;
  EXPECT_TRUE(SaveSlot(script_, 5));
  engine_.recollectionRunning = false;
  ASSERT_TRUE(script_.LoadScript(ScriptPath("day1"), false));
  EXPECT_TRUE(SaveSlot(script_, 5));
  EXPECT_FALSE(folder_.Exists("Save005.dat"));
}

TEST_F(SaveDataTest, ASaveShowsTheLayersOfTheNewestLoggedMessage) {
  GameState& live = *engine_.state;
  live.SetScriptName("day1");
  GameState::CopyName(live.layerPicture[0], "bg_moving");
  live.layerX[0] = 40;
  LogPage page;
  GameState::CopyName(live.layerPicture[0], "bg_start");
  live.layerX[0] = 0;
  AddLogEntry(engine_, false, "", false, page);
  AddLogEntry(engine_, false, "", true, page);
  GameState::CopyName(live.layerPicture[0], "bg_moving");
  live.layerX[0] = 40;

  ASSERT_TRUE(SaveSlot(script_, 6));
  const auto saved = ReadSlot(6);
  EXPECT_STREQ(saved->layerPicture[0], "bg_start");
  EXPECT_EQ(saved->layerX[0], 0);
  EXPECT_EQ(saved->checksum, saved->ComputeChecksum());
  EXPECT_STREQ(live.layerPicture[0], "bg_moving");  // the live scene goes on as it is
}

TEST_F(SaveDataTest, ALeftoverTemporaryFileLeavesTheOldSaveLoadable) {
  engine_.state->SetScriptName("day1");
  engine_.state->variables[1] = 11;
  ASSERT_TRUE(SaveSlot(script_, 9));
  // A save that died between writing its temporary file and the rename.
  folder_.Write("Save009.dat.a1B2c3", std::string(1000, '\x7f'));
  engine_.state->variables[1] = 0;
  ASSERT_TRUE(LoadSlot(script_, 9, true));
  EXPECT_EQ(engine_.state->variables[1], 11);
}

// A save killed while it writes its temporary file never reaches the rename: the previous save
// stays whole and loads.
TEST_F(SaveDataTest, ASaveKilledBeforeItsRenameLeavesThePreviousSaveLoadable) {
  engine_.state->SetScriptName("day1");
  engine_.state->variables[1] = 11;
  ASSERT_TRUE(SaveSlot(script_, 9));
  engine_.state->variables[1] = 22;
  const int signal = testing::RunKilledByFileSizeLimit(65536, [this] { SaveSlot(script_, 9); });
  ASSERT_EQ(signal, SIGXFSZ);
  auto record = MakeClearedRecord();
  ASSERT_EQ(ReadRecordFile(SlotFileName(9), *record), RecordCheck::kGood);
  EXPECT_EQ(record->variables[1], 11);
  ASSERT_TRUE(LoadSlot(script_, 9, true));
  EXPECT_EQ(engine_.state->variables[1], 11);
}

TEST_F(SaveDataTest, AFailingWriteIsReportedAndKeepsTheOldSave) {
  engine_.state->SetScriptName("day1");
  engine_.state->variables[1] = 11;
  ASSERT_TRUE(SaveSlot(script_, 10));
  engine_.state->variables[1] = 22;
  {
    testing::FileSizeLimit limit;
    EXPECT_FALSE(SaveSlot(script_, 10));
  }
  ASSERT_EQ(ReportNumbers(), std::vector<int>{8608});
  EXPECT_EQ(reports_.reports[0].message, Tr(save_texts::kCannotSave));
  ASSERT_TRUE(LoadSlot(script_, 10, true));
  EXPECT_EQ(engine_.state->variables[1], 11);
}

TEST_F(SaveDataTest, FlagUpdateMergesTheGlobalFlagsIntoTheSystemData) {
  auto system = MakeClearedRecord();
  system->flags[1100] = 1;
  system->flags[2030] = 7;  // engine bytes of the file stay
  WriteSlot(kSystemSlot, *system);
  engine_.state->flags[1200] = 1;
  engine_.state->flags[20] = 3;
  ASSERT_TRUE(Load("flag_update\r\n", "day2"));
  ASSERT_TRUE(RunToEnd());

  const auto written = ReadSlot(kSystemSlot);
  EXPECT_EQ(written->checksum, written->ComputeChecksum());
  EXPECT_EQ(written->flags[1100], 1);
  EXPECT_EQ(written->flags[1200], 1);
  EXPECT_EQ(written->flags[20], 3);
  EXPECT_EQ(written->flags[2030], 7);
  EXPECT_EQ(written->ScriptName(), "day2");
  EXPECT_TRUE(reports_.reports.empty());
}

TEST_F(SaveDataTest, APictureSeenIsInTheSystemDataAtOnce) {
  auto system = MakeClearedRecord();
  system->flags[1100] = 1;
  WriteSlot(kSystemSlot, *system);
  OpenSound();
  RegisterScenarioStatements(script_);
  ASSERT_TRUE(Load("def_cg m1 F1500\r\nbgm1 m1\r\n", "day2"));
  ASSERT_TRUE(RunToEnd());

  // No flag_update ran: the mark alone wrote the file, keeping what it held.
  const auto written = ReadSlot(kSystemSlot);
  EXPECT_EQ(written->checksum, written->ComputeChecksum());
  EXPECT_EQ(written->flags[1500], 1);
  EXPECT_EQ(written->flags[1100], 1);
  EXPECT_TRUE(reports_.reports.empty());
}

TEST_F(SaveDataTest, APlayThroughFlagMarkWritesNoSystemData) {
  OpenSound();
  RegisterScenarioStatements(script_);
  ASSERT_TRUE(Load("def_cg m1 F300\r\nbgm1 m1\r\n", "day2"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(engine_.state->flags[300], 1);
  EXPECT_FALSE(folder_.Exists(SlotFileName(kSystemSlot)));
}

TEST_F(SaveDataTest, ADamagedSystemDataFileIsReportedAndRewrittenFromTheLiveState) {
  folder_.Write("Save000.dat", std::string(5000, '\x05'));
  engine_.state->flags[1300] = 1;
  ASSERT_TRUE(WriteSystemData(script_));
  EXPECT_EQ(ReportNumbers(), std::vector<int>{10296});
  EXPECT_EQ(reports_.reports[0].detail, "Save000.dat");
  const auto written = ReadSlot(kSystemSlot);
  EXPECT_EQ(written->checksum, written->ComputeChecksum());
  EXPECT_EQ(written->flags[1300], 1);

  engine_.state->Clear();
  engine_.state->flags[2040] = 6;
  ASSERT_TRUE(ReadSystemData(engine_));
  EXPECT_EQ(engine_.state->flags[1300], 1);
  EXPECT_EQ(engine_.state->flags[2040], 6);  // the live engine bytes stay
}

// A file that cannot be loaded is no empty slot: it shows its date, and its comment says why
// loading it fails, in the words the load reports. Only a missing file is an empty slot.
TEST_F(SaveDataTest, SlotInfoTellsDamagedAndOldFilesFromEmptySlots) {
  OpenScene();
  auto good = Record();
  std::strcpy(good->saveComment, "comment");
  WriteSlot(1, *good);
  std::string bytes = folder_.Read("Save001.dat");
  folder_.Write("Save002.dat", bytes.substr(0, 3000));  // cut short
  bytes[5000] ^= 0x40;
  folder_.Write("Save003.dat", bytes);  // damaged
  folder_.Write("Save004.dat", "");     // empty
  auto old = Record(699);
  std::strcpy(old->saveComment, "old comment");
  WriteSlot(6, *old);
  const struct {
    int slot;
    const char* comment;  // null: an empty slot
  } cases[] = {{2, Tr(save_texts::kDamaged)},
               {3, Tr(save_texts::kDamaged)},
               {4, Tr(save_texts::kDamaged)},
               {5, nullptr},
               {6, Tr(save_texts::kWrongVersion)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    SlotRecord record;
    std::memset(record.comment, 'x', sizeof record.comment);
    EXPECT_FALSE(ReadSlotInfo(engine_, true, c.slot, record));
    EXPECT_EQ(IsEmptySlot(record), c.comment == nullptr);
    // Every slot shows a line where its date stands: an empty one its number and 空き.
    EXPECT_NE(engine_.sprites->At(240 + (c.slot - 1) % 10).GetSurface(), nullptr);
    if (c.comment == nullptr) continue;
    EXPECT_STREQ(record.comment, c.comment);
    EXPECT_EQ(std::strlen(record.date), 16u);
  }
  SlotRecord record;
  EXPECT_FALSE(ReadSlotInfo(engine_, true, 61, record));
  ASSERT_TRUE(ReadSlotInfo(engine_, true, 1, record));
  EXPECT_STREQ(record.comment, "comment");
  EXPECT_EQ(std::strlen(record.date), 16u);
  EXPECT_EQ(record.date[4], '/');
  EXPECT_EQ(record.date[13], ':');

  folder_.Write("Save001s.bmp", "x");
  EXPECT_TRUE(DeleteSlot(1, record));
  EXPECT_TRUE(IsEmptySlot(record));
  EXPECT_FALSE(folder_.Exists("Save001.dat"));
  EXPECT_FALSE(folder_.Exists("Save001s.bmp"));
}

TEST_F(SaveDataTest, TheBacklogRingOfASlotIsBroughtIntoRange) {
  struct Ring {
    std::int32_t writeIndex, wrapped, count;
  };
  const struct {
    Ring saved, read;
  } cases[] = {
      {{17, 0, 17}, {17, 0, 17}},
      {{259, 1, 256}, {3, 1, 256}},
      {{INT32_MIN, 7, -5}, {0, 1, 0}},
      {{-2147022835, 0, 300}, {13, 0, 256}},
      {{-1, -1, INT32_MIN}, {255, 1, 0}},
  };
  for (const auto& c : cases) {
    auto slot = Record();
    slot->backlogWriteIndex = c.saved.writeIndex;
    slot->backlogWrapped = c.saved.wrapped;
    slot->backlogCount = c.saved.count;
    WriteSlot(1, *slot);
    auto read = MakeClearedRecord();
    ASSERT_EQ(ReadRecordFile(SlotFileName(1), *read), RecordCheck::kGood);
    EXPECT_EQ(read->backlogWriteIndex, c.read.writeIndex) << c.saved.writeIndex;
    EXPECT_EQ(read->backlogWrapped, c.read.wrapped) << c.saved.wrapped;
    EXPECT_EQ(read->backlogCount, c.read.count) << c.saved.count;

    // Loading drops the saved message's own entry; paging the rest stays inside the count.
    ASSERT_TRUE(LoadSlot(script_, 1, true));
    const GameState& live = *engine_.state;
    EXPECT_EQ(live.backlogCount, std::max(c.read.count - 1, 0));
    EXPECT_LE(PageBack(live, live.backlogCount), live.backlogCount);
  }
}

TEST_F(SaveDataTest, MenuCaptionsCarryTheSaveDates) {
  EXPECT_EQ(DatedCaption("Q", LocalTime{2024, 3, 5, 7, 9, 30}), "Q 2024/03/05 07:09");

  engine_.state->SetScriptName("day1");
  UpdateMenuState(script_, true);
  const SaveMenuItems& menu = engine_.saveMenu;
  EXPECT_FALSE(menu.mnQLoad);
  EXPECT_FALSE(menu.cmPrev);
  EXPECT_EQ(menu.quickLoadCaption, "");  // the plain caption while there is no file

  engine_.requests.quickSave = true;
  EXPECT_EQ(ProcessRequests(script_), kRequestNone);
  EXPECT_FALSE(engine_.requests.quickSave);
  LocalTime time;
  ASSERT_TRUE(FileWriteTime(folder_.File("Save800.dat"), time));
  EXPECT_EQ(menu.quickLoadCaption, DatedCaption(Tr(save_menu_texts::kQuickLoad), time));
  EXPECT_TRUE(menu.mnQLoad && menu.cmQLoad && menu.mnQSave && menu.cmQSave);

  UpdateMenuState(script_, false);
  EXPECT_FALSE(menu.mnNext || menu.mnPrev || menu.mnQLoad || menu.mnQSave || menu.cmNext ||
               menu.cmPrev || menu.cmQLoad || menu.cmQSave);
}

TEST_F(SaveDataTest, QuickSaveAndQuickLoadAreRefusedWithTheNoSaveFlag) {
  engine_.state->SetScriptName("day1");
  engine_.state->flags[GameState::kNoSaveFlag] = 1;
  engine_.requests.quickSave = true;
  EXPECT_EQ(ProcessRequests(script_), kRequestNone);
  EXPECT_FALSE(folder_.Exists("Save800.dat"));

  engine_.state->flags[GameState::kNoSaveFlag] = 0;
  engine_.requests.quickSave = true;
  ProcessRequests(script_);
  engine_.state->variables[2] = 5;
  engine_.state->flags[GameState::kNoSaveFlag] = 1;
  engine_.requests.quickLoad = true;
  EXPECT_EQ(ProcessRequests(script_), kRequestNone);
  EXPECT_EQ(engine_.state->variables[2], 5);

  engine_.state->flags[GameState::kNoSaveFlag] = 0;
  engine_.requests.quickLoad = true;
  EXPECT_EQ(ProcessRequests(script_), kRequestPositionChanged);
  EXPECT_EQ(engine_.state->variables[2], 0);
  EXPECT_FALSE(engine_.requests.quickLoad);
}

TEST_F(SaveDataTest, FastForwardEndsTheWaitBeforeAnyRequest) {
  script_.SetFastForward(true);
  engine_.requests.quickSave = true;
  EXPECT_EQ(ProcessRequests(script_), kRequestAdvance);
  EXPECT_TRUE(engine_.requests.quickSave);
}

}  // namespace
}  // namespace halcyra
