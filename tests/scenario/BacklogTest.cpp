#include "scenario/Backlog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "system/BacklogScreen.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

constexpr char kHeroPlaceholder[] = "\x81\x9c\x96\xbc\x81\x9c";  // ●名●

class BacklogTest : public testing::ScriptFixture {
 protected:
  GameState& State() { return *engine_.state; }

  // One voiced line: the voice statement records the state, the wait the text and advances.
  void LogLine(int number, const std::string& text, bool newPage = true) {
    State().messageNumber = number;
    State().variables[0] = number;
    GameState::CopyName(State().layerPicture[0], "bg" + std::to_string(number));
    GameState::CopyName(State().pendingVoice, "v" + std::to_string(number));
    LogPage page;
    AddLogEntry(engine_, false, "", false, page);
    page.text = text;
    page.newPageForLog = newPage;
    AddLogEntry(engine_, false, "", true, page);
    EXPECT_FALSE(page.newPageForLog);  // taken by the entry
  }

  // A script of ten voice statements, "vo v0" .. "vo v9", one a line.
  void TenLineScript() {
    std::string body;
    for (int i = 0; i < 10; ++i) body += "\r\nvo v" + std::to_string(i) + "\r\nret";
    ASSERT_TRUE(Load(body, "day1"));
    for (int i = 0; i < 10; ++i) LogLine(i, "line " + std::to_string(i));
  }
};

TEST_F(BacklogTest, AfterThreeHundredLinesTheRingHoldsTheNewest256) {
  State().SetScriptName("day1");
  for (int i = 0; i < 300; ++i) LogLine(i, "line " + std::to_string(i));
  EXPECT_EQ(State().backlogCount, 256);
  EXPECT_EQ(State().backlogWriteIndex, 300 % 256);
  EXPECT_EQ(State().backlogWrapped, 1);
  EXPECT_EQ(LogEntryAt(State(), 1).messageNumber, 299);
  EXPECT_STREQ(LogEntryAt(State(), 1).page, "line 299");
  // Top shows the 256th line back: line 44 of 0..299.
  const LogEntry& top = LogEntryAt(State(), 256);
  EXPECT_EQ(top.messageNumber, 44);
  EXPECT_STREQ(top.page, "line 44");
  EXPECT_STREQ(top.voice, "v44");
  EXPECT_STREQ(top.layerPicture[0], "bg44");
  EXPECT_EQ(top.variables[0], 44);
  EXPECT_STREQ(top.scriptName, "day1");  // play can resume from the oldest entry too
}

TEST_F(BacklogTest, UnvoicedLinesTakeTheirSnapshotAtThePageEnd) {
  State().SetScriptName("day1");
  for (int i = 0; i < 300; ++i) LogLine(i, "line " + std::to_string(i));
  State().SetScriptName("day2");
  State().messageNumber = 7;
  State().variables[0] = 70;
  LogPage page;
  page.text = "unvoiced";
  AddLogEntry(engine_, false, "", true, page);  // a wait with no voice statement before it
  const LogEntry& entry = LogEntryAt(State(), 1);
  EXPECT_STREQ(entry.page, "unvoiced");
  EXPECT_STREQ(entry.scriptName, "day2");  // not the day1 snapshot the slot held before
  EXPECT_EQ(entry.messageNumber, 7);
  EXPECT_EQ(entry.variables[0], 70);
}

TEST_F(BacklogTest, NamesAreCutToTheirFieldsNeverInsideATwoByteCharacter) {
  const std::string longName(40, 'n');
  State().SetScriptName(longName);
  // 30 single bytes, then a two-byte character over bytes 30 and 31: it does not fit.
  GameState::CopyName(State().music, std::string(30, 'm') + "\x88\xea" + "tail");
  GameState::CopyName(State().layerPicture[3], std::string(63, 'p'));
  GameState::CopyName(State().effectSound[2].name, std::string(31, 'e'));
  LogPage page;
  AddLogEntry(engine_, false, "", false, page);
  const std::string longPage(1500, 'x');
  const char* speaker = kHeroPlaceholder;
  page.text = longPage;
  page.speaker = speaker;
  AddLogEntry(engine_, false, "", true, page);

  const LogEntry& entry = LogEntryAt(State(), 1);
  EXPECT_EQ(std::string(entry.scriptName), std::string(31, 'n'));
  EXPECT_EQ(std::string(entry.music), std::string(30, 'm'));
  EXPECT_EQ(entry.music[30], '\0');
  EXPECT_EQ(std::string(entry.layerPicture[3]), std::string(31, 'p'));
  EXPECT_EQ(std::string(entry.effectSound[2].name), std::string(31, 'e'));
  EXPECT_EQ(std::string(entry.page), std::string(1023, 'x'));
  EXPECT_EQ(std::string(entry.speaker), engine_.settings.user.name);
  EXPECT_EQ(entry.layerPicture[4][0], '\0');  // the neighbour field is untouched
}

// A name cut to an entry's field comes back whole from the live state's names of its kind, else
// from the one loose file of its folder that it begins; otherwise it stays as it is.
TEST_F(BacklogTest, CutNamesComeBackWholeFromTheLiveStateOrTheOneLooseFileTheyBegin) {
  const std::string picture = std::string(35, 'p') + "_dusk";  // 40 bytes
  const std::string music = std::string(40, 'm') + "_theme";  // 46 bytes
  const std::string script = std::string(50, 's');
  const std::string twin = std::string(31, 't');
  GameState::CopyName(State().layerPicture[5], picture);
  State().SetScriptName(script);
  folder_.Write("wav/" + music + ".wav", "x");
  folder_.Write("cg/" + twin + "_a.bmp", "x");
  folder_.Write("cg/" + twin + "_b.psd", "x");
  folder_.Write("cg/" + std::string(31, 'w') + "_sound.wav", "x");
  struct Case {
    std::string name;
    NameKind kind;
    std::string whole;
  };
  const Case cases[] = {
      {"bg1", NameKind::kPicture, "bg1"},                               // not cut
      {picture.substr(0, 31), NameKind::kPicture, picture},             // a live layer
      {picture.substr(0, 31), NameKind::kSound, picture.substr(0, 31)},  // not a sound's name
      {script.substr(0, 31), NameKind::kScript, script},                // the live script
      {music.substr(0, 31), NameKind::kSound, music},                   // the loose file
      {twin, NameKind::kPicture, twin},                                 // two files begin so
      {std::string(31, 'w'), NameKind::kPicture, std::string(31, 'w')},  // a sound, not a picture
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(WholeName(State(), test.name, test.kind), test.whole);
  }
}

// Resuming from an entry whose background name was cut finds the picture's whole name even
// after the scene moved on to another background.
TEST_F(BacklogTest, ResumingAfterTheSceneChangedTakesTheEntrysLongBackgroundName) {
  const std::string longName = "harbour_town_at_dusk_with_all_lamps_lit1";
  folder_.Write("cg/" + longName + ".bmp", "x");
  TenLineScript();
  GameState::CopyName(State().layerPicture[0], longName);
  LogPage page;
  AddLogEntry(engine_, false, "", false, page);
  AddLogEntry(engine_, false, "", true, page);
  LogLine(10, "line 10");  // the scene now shows "bg10"
  ASSERT_TRUE(ResumeFromLogEntry(script_, 2));
  EXPECT_EQ(FieldText(State().layerPicture[0]), longName);
}

// Two loose scripts whose names share their first 31 bytes: an entry of the first resumes in
// the first, though the second is the live script.
TEST_F(BacklogTest, ResumingTakesTheEntrysWholeScriptNameNotOneSharingItsStart) {
  const std::string common = "chapter_three_the_harbour_town_";  // 31 bytes
  ASSERT_EQ(common.size(), 31u);
  ASSERT_TRUE(Load("\r\nvo a0\r\nret\r\nvo a1\r\nret", common + "part_a"));
  LogLine(0, "in part a");
  ASSERT_TRUE(Load("\r\nvo b0\r\nret", common + "part_b"));
  LogLine(1, "in part b");
  ASSERT_TRUE(ResumeFromLogEntry(script_, 2));
  EXPECT_EQ(std::string(State().ScriptName()), common + "part_a");
  EXPECT_EQ(script_.ScriptPath(), ScriptPath(common + "part_a"));
}

// Every name up to the engine's 63 bytes comes back whole while the entry can keep its rest (the
// script's always); past that a name is marked lost and comes back empty, never guessed.
TEST_F(BacklogTest, LongNamesComeBackWholeOrAreMarkedLost) {
  const auto name = [](char c, std::size_t size) { return std::string(size, c); };
  State().SetScriptName(name('s', 63));
  GameState::CopyName(State().music, name('m', 45));
  for (int layer = 0; layer < GameState::kLayerCount; ++layer) {
    GameState::CopyName(State().layerPicture[layer], name(static_cast<char>('a' + layer), 40));
  }
  GameState::CopyName(State().layerPicture[7], "bg");
  LogPage page;
  AddLogEntry(engine_, false, "", false, page);
  AddLogEntry(engine_, false, "", true, page);
  // Live names are gone: only the entry can give them back.
  State().SetScriptName("other");
  GameState::CopyName(State().music, "");
  for (char(&picture)[64] : State().layerPicture) GameState::CopyName(picture, "");
  const LogEntry& entry = LogEntryAt(State(), 1);
  struct Case {
    const char (&field)[LogEntry::kNameSize];
    NameKind kind;
    std::string whole;  // empty: lost
  };
  const Case cases[] = {
      {entry.scriptName, NameKind::kScript, name('s', 63)},
      {entry.music, NameKind::kSound, name('m', 45)},
      {entry.effectSound[0].name, NameKind::kSound, ""},  // empty, not lost
      {entry.layerPicture[0], NameKind::kPicture, name('a', 40)},
      {entry.layerPicture[1], NameKind::kPicture, ""},
      {entry.layerPicture[6], NameKind::kPicture, ""},
      {entry.layerPicture[7], NameKind::kPicture, "bg"},
  };
  for (const Case& test : cases) {
    bool lost = false;
    SCOPED_TRACE(FieldText(test.field));
    EXPECT_EQ(EntryName(State(), entry, test.field, test.kind, lost), test.whole);
    EXPECT_EQ(lost, test.whole.empty() && test.field[0] != '\0');
  }
  EXPECT_FALSE(RestoreFromEntry(State(), entry));
  EXPECT_EQ(FieldText(State().layerPicture[0]), name('a', 40));
  EXPECT_EQ(FieldText(State().layerPicture[1]), "");
}

TEST_F(BacklogTest, AChoiceReplacesItsOpenEntryAndStartsAPage) {
  State().messageWindow.values[0] = 100;  // x
  State().messageWindow.values[1] = 400;  // y
  State().messageWindow.values[6] = 10;   // textX
  State().messageWindow.values[7] = 6;    // textY
  LogPage page;
  page.speaker = "Ann";
  AddLogEntry(engine_, false, "", false, page);
  AddLogEntry(engine_, false, "open choice", true, page);
  EXPECT_EQ(State().backlogCount, 1);
  AddLogEntry(engine_, true, "taken choice", true, page);
  EXPECT_EQ(State().backlogCount, 1);
  EXPECT_EQ(State().backlogWriteIndex, 1);
  const LogEntry& entry = LogEntryAt(State(), 1);
  EXPECT_STREQ(entry.page, "taken choice");
  EXPECT_STREQ(entry.speaker, "");
  EXPECT_EQ(entry.newPage, 1);
  EXPECT_EQ(entry.textStartX, 110);
  EXPECT_EQ(entry.textStartY, 406);
}

TEST_F(BacklogTest, PagesRunToTheEntryBeforeTheNextPageStart) {
  // Oldest to newest, pages [1 2 3] [4 5] [6] [7 8]: k = 8, 5, 3 and 2 start pages.
  const bool starts[] = {true, false, false, true, false, true, true, false};
  for (int i = 0; i < 8; ++i) LogLine(i, "x", starts[i]);
  const std::pair<int, int> back[] = {{1, 3}, {2, 3}, {3, 4}, {4, 6}, {6, 8}, {8, 8}};
  for (const auto& [from, to] : back) EXPECT_EQ(PageBack(State(), from), to) << from;
  const std::pair<int, int> forward[] = {{8, 6}, {6, 4}, {4, 3}, {3, 1}, {2, 1}, {1, 1}};
  for (const auto& [from, to] : forward) EXPECT_EQ(PageForward(State(), from), to) << from;
}

TEST_F(BacklogTest, ResumingAtTheFifthEntryDropsFiveAndContinuesAtItsVoiceStatement) {
  TenLineScript();
  ASSERT_TRUE(ResumeFromLogEntry(script_, 5));
  EXPECT_EQ(State().backlogCount, 5);
  EXPECT_EQ(State().backlogWriteIndex, 5);
  EXPECT_EQ(State().variables[0], 5);
  EXPECT_STREQ(State().layerPicture[0], "bg5");
  EXPECT_STREQ(State().pendingVoice, "v5");
  // Each line is "\r\nvo vN\r\nret", 12 bytes, after the marker byte: vo v5 stands at 63.
  EXPECT_EQ(script_.Reader().Position(), 1 + 5 * 12 + 2);
  const ContinuedPage page = PageToContinue(State());
  EXPECT_TRUE(page.newPage);
}

TEST_F(BacklogTest, PagingWithLogCgOffLeavesThePicturesButResumingRestoresThem) {
  OpenScene();
  TenLineScript();
  engine_.settings.log.cg = false;
  engine_.settings.log.voice = false;
  GameState::CopyName(State().layerPicture[0], "bg_now");
  ShowLogEntry(script_, 4, false);
  EXPECT_STREQ(State().layerPicture[0], "bg_now");
  engine_.settings.log.cg = true;
  ShowLogEntry(script_, 4, false);
  EXPECT_STREQ(State().layerPicture[0], "bg6");

  engine_.settings.log.cg = false;
  GameState::CopyName(State().layerPicture[0], "bg_now");
  ASSERT_TRUE(ResumeFromLogEntry(script_, 4));
  EXPECT_STREQ(State().layerPicture[0], "bg6");
}

TEST_F(BacklogTest, MessageStepsAndEscapeResumeAtTheEntryShown) {
  OpenScene();
  TenLineScript();
  engine_.settings.log.wheel = 0;  // the wheel steps one message
  engine_.settings.log.exit = true;
  engine_.settings.log.voice = false;
  int polls = 0;
  host_.onPoll = [&] {
    ++polls;
    if (polls % 2 == 0 && polls <= 8) engine_.input.SetInput(kInputWheelUp, true);
    if (polls == 10) engine_.input.SetInput(kInputCancel, true);
  };
  ASSERT_TRUE(OpenBacklog(script_));
  EXPECT_EQ(State().backlogCount, 5);
  EXPECT_EQ(State().variables[0], 5);
  EXPECT_FALSE(engine_.backlogOpen);
}

TEST_F(BacklogTest, WheelDownAtTheNewestEntryClosesAndRepeatsTheCurrentLine) {
  OpenScene();
  TenLineScript();
  engine_.settings.log.voice = false;
  host_.onPoll = [&] { engine_.input.SetInput(kInputWheelDown, true); };
  ASSERT_TRUE(OpenBacklog(script_));
  EXPECT_EQ(State().backlogCount, 9);
  EXPECT_EQ(State().variables[0], 9);
}

// The entry's text and its speaker's name are typed into surfaces over the log window and the
// log name window: transparent but for the glyphs, so that both windows show through.
TEST_F(BacklogTest, TheEntryTextAndNameLetTheLogWindowsShowThrough) {
  OpenScene();
  TenLineScript();
  // The current layout: at (0, 400), 800 x 200, text from (24, 16), 30 columns of 4 rows.
  const std::int32_t layout[10] = {0, 400, 800, 200, 0, 0, 24, 16, 30, 4};
  std::copy(std::begin(layout), std::end(layout), State().messageWindow.values);
  GameState::CopyName(State().nameWindow.picture, "_Name");
  GameState::CopyName(LogEntryAt(State(), 1).speaker, "Mira");
  engine_.settings.log.voice = false;
  bool checked = false;
  host_.onPoll = [&] {
    if (engine_.backlogOpen && !checked) {
      checked = true;
      for (const int slot : {85, 93}) {
        const CDIBSprite& surface = engine_.sprites->At(slot);
        EXPECT_NE(surface.GetSurface(), nullptr) << slot;
        EXPECT_TRUE(surface.HasAlpha()) << slot;
      }
    }
    engine_.input.SetInput(kInputWheelDown, true);
  };
  ASSERT_TRUE(OpenBacklog(script_));
  EXPECT_TRUE(checked);
}

// A damaged or hostile save may hold any layout numbers: the backlog computes with them bounded,
// so that no sum overflows (the sanitizer build stops at an overflow) and nothing is drawn.
TEST_F(BacklogTest, ExtremeLayoutNumbersFromASaveAreBounded) {
  OpenScene();
  TenLineScript();
  for (std::int32_t& value : State().messageWindow.values) value = INT32_MAX;
  for (std::int32_t& value : State().nameWindow.values) value = INT32_MIN;
  GameState::CopyName(State().nameWindow.picture, "_Name");
  GameState::CopyName(LogEntryAt(State(), 1).speaker, "Mira");
  EXPECT_EQ(State().messageWindow.Value(0), kLayoutLimit);
  EXPECT_EQ(State().nameWindow.Value(9), -kLayoutLimit);
  LogPage page;
  AddLogEntry(engine_, false, "", true, page);
  EXPECT_EQ(LogEntryAt(State(), 1).textStartX, 2 * kLayoutLimit);
  LogEntryAt(State(), 1).textStartX = INT32_MIN;
  engine_.settings.log.voice = false;
  host_.onPoll = [&] { engine_.input.SetInput(kInputWheelDown, true); };
  EXPECT_TRUE(OpenBacklog(script_));
}

TEST_F(BacklogTest, NothingLoggedOpensNothing) {
  OpenScene();
  EXPECT_FALSE(OpenBacklog(script_));
  EXPECT_FALSE(engine_.backlogOpen);
}

}  // namespace
}  // namespace halcyra
