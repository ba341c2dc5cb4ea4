#include "scenario/MessageWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scenario/Backlog.h"
#include "scenario/KeyWait.h"
#include "scenario/VoiceCommands.h"
#include "tests/scenario/MessageFixture.h"

namespace halcyra {
namespace {

using MessageWindowTest = testing::MessageFixture;
namespace slots = message_slots;

const std::string kNoWindow =  // window が定義されていません
    "window \x82\xaa\x92\xe8\x8b\x60\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";
const std::string kUnsupportedWindow =  // 現在サポートされていないウィンドウＮｏ．
    "\x8c\xbb\x8d\xdd\x83\x54\x83\x7c\x81\x5b\x83\x67\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82"
    "\xa2\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\x6d\x82\x8f\x81\x44";
const std::string kPageTooLong =  // ページの文字が多すぎます
    "\x83\x79\x81\x5b\x83\x57\x82\xcc\x95\xb6\x8e\x9a\x82\xaa\x91\xbd\x82\xb7\x82\xac\x82\xdc\x82"
    "\xb7";
const std::string kAiu = "\x82\xa0\x82\xa2\x82\xa4";  // あいう
const std::string kKaki = "\x82\xa9\x82\xab";         // かき
const std::string kGivenName = "\x81\x9c\x96\xbc\x81\x9c";   // ●名●
const std::string kFamilyName = "\x81\xa3\x8e\x81\x81\xa3";  // ▲氏▲
const std::string kTarou = "\x91\xbe\x98\x59";              // 太郎
const std::string kTarouHanako = "\x91\xbe\x98\x59\x89\xd4\x8e\x71";  // 太郎花子

TEST_F(MessageWindowTest, AMessageBeforeAnyWindowEndsTheRun) {
  ASSERT_TRUE(Load(kAiu + "\r\n"));
  EXPECT_FALSE(script_.Tick());
  EXPECT_TRUE(Reported(kNoWindow));
}

// A line ending at the line end keeps its line break; following lines of text join it.
TEST_F(MessageWindowTest, TextLinesEndWithTheirLineBreakAndJoinTheFollowingLines) {
  ASSERT_TRUE(Load(kWindow0 + kAiu + "\r\n" + kKaki + "\r\ncls\r\n"));
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(Page().pageText, kAiu + "\n" + kKaki + "\n");
  ASSERT_TRUE(script_.Tick());  // the statement after the text is still there
  EXPECT_TRUE(Page().pageStartPending);
}

// Two words of text on one line are two messages on one page: the second continues the line
// where the first stopped.
TEST_F(MessageWindowTest, TwoWordsOnALineAreTwoMessagesOnTheSamePage) {
  ASSERT_TRUE(Load(kWindow0 + kAiu + " " + kKaki + "\r\n"));
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(Page().pageText, kAiu);
  EXPECT_EQ(Page().cursorX, kTextX + 3 * 24);
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(Page().pageText, kAiu + kKaki + "\n");
  // Led by three full-width spaces, the second message goes on in column 3; its line break
  // then moves the cursor to the next line.
  EXPECT_EQ(*engine_.sprites->At(slots::kTextHolder).Text(),
            "\x81\x40\x81\x40\x81\x40" + kKaki + "\n");
  EXPECT_EQ(Page().cursorX, kTextX);
  EXPECT_EQ(Page().cursorY, kTextY + 32);
  EXPECT_FALSE(Page().pageStartPending);
}

// A hanging indent opened by a message ends with it: the message after a line wait goes on in
// the column where the line stopped, not one further.
TEST_F(MessageWindowTest, TheHangingIndentEndsWithItsMessage) {
  const std::string opening = "\x81\x75" + kKaki;  // 「かき
  const std::string closing = "\x82\xad\x81\x76";  // く」
  ASSERT_TRUE(Load(kWindow0 + "auto_ret_off\r\n" + opening + " \r\nkey\r\n" + closing + " \r\n"));
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(script_.Tick());
  ClickAtPoll(2);
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(*engine_.sprites->At(slots::kTextHolder).Text(), "\x81\x40\x81\x40\x81\x40" + closing);
  EXPECT_EQ(Page().cursorX, kTextX + 5 * 24);
  EXPECT_EQ(Page().cursorY, kTextY);
}

// Read marks go by line: a line without a voice statement after a voiced one has a mark of its
// own. On the first reading it is white and stops skip mode (though the voiced line before it
// was just marked); once its wait was reached it is grey and skip mode passes it.
TEST_F(MessageWindowTest, ALineWithoutAVoiceIsReadOnlyOnceItWasShown) {
  RegisterVoiceStatements(script_);
  engine_.settings.message.readed = true;
  engine_.settings.message.readedLumi = 128;
  engine_.settings.skip2.unread = true;
  const std::string body = kWindow0 + "auto_ret_off\r\nvo mir0001\r\n" + kAiu + "\r\nkey\r\n" +
                           kKaki + "\r\nret\r\n";
  struct Reading {
    std::uint32_t colour;
    bool skipGoesOn;
  };
  for (const Reading reading : {Reading{0xFFFFFF, false}, Reading{0x808080, true}}) {
    ASSERT_TRUE(Load(body));
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(script_.Tick());
    ClickAtPoll(2);
    ASSERT_TRUE(script_.Tick());  // key: the voiced line is read
    script_.SetSkipMode(true);
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ(engine_.sprites->At(slots::kTextHolder).TextColour(), reading.colour);
    EXPECT_EQ(engine_.skipMode, reading.skipGoesOn);
    script_.SetSkipMode(false);
    ClickAtPoll(2);
    ASSERT_TRUE(script_.Tick());  // ret: now the line without a voice is read too
  }
}

// A read list written when only voiced lines were counted keeps its marks: its voiced line is
// still read, and the line without a voice, which it never marked, is unread.
TEST_F(MessageWindowTest, AReadListOfAnEarlierBuildKeepsItsMarks) {
  RegisterVoiceStatements(script_);
  engine_.settings.message.readed = true;
  engine_.settings.message.readedLumi = 128;
  folder_.Write("SaveOld.dat", std::string("scr\\test.scr\0\x01\xff", 15));
  ASSERT_TRUE(engine_.readList.LoadFile("SaveOld.dat"));
  ASSERT_TRUE(Load(kWindow0 + "auto_ret_off\r\nvo mir0001\r\n" + kAiu + "\r\nkey\r\n" + kKaki +
                   "\r\nret\r\n"));
  EXPECT_EQ(engine_.readList.RegisteredCount(ScriptPath("test")), 2);
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(engine_.sprites->At(slots::kTextHolder).TextColour(), 0x808080u);
  ClickAtPoll(2);
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(engine_.sprites->At(slots::kTextHolder).TextColour(), 0xFFFFFFu);
  EXPECT_TRUE(engine_.readList.IsMarked(ScriptPath("test"), 0));
  EXPECT_FALSE(engine_.readList.IsMarked(ScriptPath("test"), 1));
}

// Message/Speed divided by 8 is the pause after each character, in frames.
TEST_F(MessageWindowTest, MessageSpeedGivesWholeFramesOfPausePerCharacter) {
  const std::pair<int, int> cases[] = {{7, 0}, {8, 1}, {15, 1}, {16, 2}};
  for (const auto& [speed, frames] : cases) {
    engine_.settings.message.speed = speed;
    ASSERT_TRUE(Load(kWindow0 + kAiu + "\r\n"));
    ASSERT_TRUE(script_.Tick());
    script_.Present();  // sets the frame pacing, so that every later frame costs 17 ms
    const std::uint32_t start = platform_.Ticks();
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ(platform_.Ticks() - start, 3u * frames * 17) << "speed " << speed;
  }
}

TEST_F(MessageWindowTest, AClickWhileTypingShowsTheRestAndEndsTheModesButNotTheNextWait) {
  engine_.settings.message.speed = 16;
  engine_.autoMode = true;
  engine_.skipMode = true;
  engine_.settings.skip2.wait = 255;
  ASSERT_TRUE(Load(kWindow0 + "auto_ret_off\r\n" + kAiu + kAiu + "\r\nret\r\n"));
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  engine_.skipMode = false;  // skip mode would not pause at all
  ClickAtPoll(3);
  const std::uint32_t start = platform_.Ticks();
  ASSERT_TRUE(script_.Tick());
  EXPECT_LT(platform_.Ticks() - start, 6u * 2 * 17);  // far less than the full pause
  EXPECT_EQ(Page().cursorY, kTextY + 32);             // yet the whole text is there
  EXPECT_FALSE(engine_.autoMode);
  EXPECT_FALSE(engine_.input.IsLatched(kInputAdvance));
  // The wait that follows needs a click of its own.
  ClickAtPoll(10);
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(polls_, 10);
}

TEST_F(MessageWindowTest, CtrlHeldTypesWithoutPauses) {
  engine_.settings.message.speed = 16;
  host_.ctrlDown = true;
  ASSERT_TRUE(Load(kWindow0 + kAiu + "\r\n"));
  ASSERT_TRUE(script_.Tick());
  const std::uint32_t start = platform_.Ticks();
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(platform_.Ticks() - start, 0u);
}

TEST_F(MessageWindowTest, WindowOneIsRejectedAndNothingIsStored) {
  ASSERT_TRUE(Load("window 1 5 6 7 8 9 10 11 12 pic 13 14\r\n"));
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(Reported(kUnsupportedWindow));
  for (const WindowDefinition* window : {&engine_.state->normalWindow, &engine_.state->nameWindow,
                                         &engine_.state->pageWindow,
                                         &engine_.state->messageWindow}) {
    EXPECT_EQ(window->values[0], 0);
    EXPECT_EQ(window->picture[0], '\0');
  }
  EXPECT_FALSE(Page().hasPageBuffer);
}

// The picture name is the tenth word, the frame offsets follow it; they are stored as fields
// 5 and 6.
TEST_F(MessageWindowTest, WindowStoresItsWordsInTheirFields) {
  ASSERT_TRUE(Load("window 3 1 2 3 4 5 6 7 8 page 9 10\r\n"));
  ASSERT_TRUE(script_.Tick());
  const WindowLayout layout = LayoutOf(engine_.state->pageWindow);
  EXPECT_EQ(std::string(engine_.state->pageWindow.picture), "page");
  const int fields[] = {layout.x,      layout.y,      layout.width, layout.height, layout.frameX,
                        layout.frameY, layout.textX,  layout.textY, layout.columns, layout.rows};
  const int expected[] = {1, 2, 3, 4, 9, 10, 5, 6, 7, 8};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(fields[k], expected[k]) << "field " << k + 1;
}

// 9 messages of 200 bytes and a line break fill 1809 bytes; a tenth would pass the 1999 the
// page holds, so it is reported and left out, and the run goes on.
TEST_F(MessageWindowTest, APageTooLongForItsBufferIsRefusedAndKept) {
  std::string line;
  for (int k = 0; k < 100; ++k) line += "\x82\xa0";
  // 60 rows take the nine messages of four rows each on one page.
  std::string body = "window 0 0 400 800 200 24 16 30 60 NULL 0 0\r\n";
  for (int k = 0; k < 10; ++k) body += "msg " + line + "\r\n";
  ASSERT_TRUE(Load(body + "cls\r\n"));
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(script_.Tick());
  EXPECT_FALSE(Reported(kPageTooLong));
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(Reported(kPageTooLong));
  EXPECT_EQ(Page().pageText.size(), 9u * 201);
  EXPECT_EQ(Page().pageText.substr(0, 201), line + "\n");
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(Page().pageStartPending);
}

TEST_F(MessageWindowTest, TheNameIsCentredByTheHeroNamesLength) {
  const std::pair<std::string, int> names[] = {{kTarou, 4}, {kTarouHanako, 8}};
  for (const auto& [hero, length] : names) {
    engine_.settings.user.name = hero;
    engine_.settings.heroName = hero;
    ASSERT_TRUE(Load(kWindow0 + kWindow2 + "msg2 " + kGivenName + "\r\n" + kAiu + "\r\n"));
    ASSERT_TRUE(RunToEnd());
    const CDIBSprite& name = engine_.sprites->At(slots::kNameSurface);
    // Window 2: x 100 + textX 10 + 8 columns * 12, less 6 per byte of the shown name.
    EXPECT_EQ(name.GetX(), 100 + 10 + 8 * 12 - length * 6);
    EXPECT_EQ(name.GetY(), 360 + 4);
    EXPECT_EQ(name.GetWidth(), 200 + 24);
  }
}

// The recording that avoids speaking the hero's name ends in "-2"; it is used when the page
// names the hero and the player chose a name of their own.
TEST_F(MessageWindowTest, TheHeroNameVoiceVariantFollowsThePlayersNames) {
  OpenSound();
  struct Case {
    std::string given;
    std::string family;
    std::string text;
    std::string voice;
  };
  const Case cases[] = {
      {"\x88\xea\x96\xe7", "", kGivenName + kAiu, "ari001"},  // 一也: the recorded name
      {kTarou, "", kGivenName + kAiu, "ari001-2"},
      {kTarou, "", kAiu, "ari001"},                            // no name on the page
      {"\x88\xea\x96\xe7", "", kFamilyName + kAiu, "ari001"},  // no family name given
      {"\x88\xea\x96\xe7", kTarou, kFamilyName + kAiu, "ari001-2"},
      {kTarou, "", kAiu + " " + kGivenName + " " + kKaki, "ari001-2"},  // once per page
  };
  for (const Case& c : cases) {
    engine_.settings.user.name = c.given;
    engine_.settings.user.family = c.family;
    ASSERT_TRUE(Load(kWindow0 + c.text + "\r\n"));
    GameState::CopyName(engine_.state->pendingVoice, "ari001");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(std::string(engine_.state->pendingVoice), c.voice) << c.text;
  }
}

TEST_F(MessageWindowTest, PlaceholdersAreExpandedInTheTypedTextButKeptInThePage) {
  engine_.settings.user.name = kTarou;
  ASSERT_TRUE(Load(kWindow0 + kGivenName + kAiu + " \r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Page().pageText, kGivenName + kAiu);
  EXPECT_EQ(ExpandPlaceholders(kGivenName + kAiu, engine_), kTarou + kAiu);
  EXPECT_EQ(Page().cursorX, kTextX + 5 * 24);  // two name characters and three more
}

TEST_F(MessageWindowTest, MojiStoresTheSizeCodeAndSizesTheNextMessage) {
  const std::pair<int, int> cases[] = {{2, 36}, {4, 48}, {6, 60}, {9, 72}, {3, 24}, {1, 24}};
  for (const auto& [value, size] : cases) {
    host_.textSizeCodes.clear();
    ASSERT_TRUE(Load(kWindow0 + "moji " + std::to_string(value) + "\r\n" + kAiu + "\r\n"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Flag(GameState::kTextSizeFlag), value - 1);
    ASSERT_EQ(host_.textSizeCodes.size(), 1u);
    EXPECT_EQ(host_.textSizeCodes[0], value - 1);
    EXPECT_EQ(engine_.sprites->At(slots::kTextHolder).CharacterWidth(), size) << value;
  }
}

TEST_F(MessageWindowTest, TextDefaultsGoWhereTheyAreKept) {
  ASSERT_TRUE(Load("def_sp_left 120\r\ndef_sp_center -5\r\ndef_sp_right3 2*300\r\n"
                   "set_read_mode 1\r\ndef_kinsoku \x81\x42\r\nauto_ret_off\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(engine_.state->Flag16(GameState::kStandLeftXFlag), 120);
  EXPECT_EQ(engine_.state->Flag16(GameState::kStandCentreXFlag), -5);
  EXPECT_EQ(engine_.state->Flag16(GameState::kStandRight3XFlag), 600);
  // The standing positions lie at bytes 2200..2209 of the record.
  const auto* bytes = reinterpret_cast<const unsigned char*>(engine_.state.get());
  EXPECT_EQ(bytes[2200] | bytes[2201] << 8, 120);
  EXPECT_EQ(Flag(GameState::kNoSaveFlag), 1);
  EXPECT_EQ(Flag(GameState::kRetWaitsOffFlag), 1);
  EXPECT_TRUE(engine_.text->IsLineEndChar(0x8142));   // 。
  EXPECT_FALSE(engine_.text->IsLineEndChar(0x8141));  // 、 is no longer in the list
}

TEST_F(MessageWindowTest, ClsEndsThePageAndTheNameWindow) {
  ASSERT_TRUE(Load(kWindow0 + kWindow2 + "msg2 " + kKaki + "\r\n" + kAiu + "\r\ncls\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(Page().pageStartPending);
  EXPECT_TRUE(Page().newPageForLog);
  EXPECT_TRUE(Page().pageText.empty());
  EXPECT_FALSE(Page().speakerName.has_value());
  EXPECT_EQ(engine_.sprites->At(slots::kTextSurface).GetSurface(), nullptr);
  EXPECT_EQ(engine_.sprites->At(slots::kNameSurface).GetSurface(), nullptr);
}

TEST_F(MessageWindowTest, WindowTwoFreesTheSpeakerNameForItsNewSize) {
  ASSERT_TRUE(Load(kWindow2 + "msg2 " + kTarouHanako + "\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Page().speakerName, kTarouHanako);
  // One row holds 20 bytes and 2 more; no row at all leaves room for one byte, so the name is
  // cut before its first double-byte character.
  ASSERT_TRUE(Load("window 2 0 0 0 0 0 0 0 0 NULL 0 0\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_FALSE(Page().speakerName.has_value());
  ASSERT_TRUE(Load("msg2 " + kTarouHanako + "\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Page().speakerName, "");
}

TEST_F(MessageWindowTest, WindowOffHidesTheLayerAndWindowOnBringsBackWhatWasShown) {
  ASSERT_TRUE(Load(kWindow0 + kAiu + "\r\nwindow_off\r\nwindow_off\r\n"));
  ASSERT_TRUE(RunToEnd());
  CDIBSprite& surface = engine_.sprites->At(slots::kTextSurface);
  EXPECT_FALSE(surface.IsShown());
  EXPECT_FALSE(Page().windowShown);
  EXPECT_EQ(Flag(GameState::kWindowOffFlag), 1);
  ASSERT_TRUE(Load("window_on\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(surface.IsShown());
  EXPECT_TRUE(Page().windowShown);
  EXPECT_EQ(Flag(GameState::kWindowOffFlag), 0);
}

TEST_F(MessageWindowTest, PageModeUsesWindowThreeAndDimsTheScene) {
  engine_.settings.novel.novelRate = 128;
  engine_.settings.novel.novelSpd = 15;  // 64 a frame
  ASSERT_TRUE(Load(kWindow0 + "window 3 20 30 760 540 40 50 30 16 NULL 0 0\r\nnovel_on\r\n" +
                   kAiu + "\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(CurrentLayout(*engine_.state).x, 20);
  EXPECT_EQ(Flag(GameState::kPageDimFlag), 255 - 128);
  EXPECT_EQ(Page().cursorX, 40);  // at the start of window 3's second line
  EXPECT_EQ(Page().cursorY, 50 + 32);
  // A screen effect brightens the scene again (Novel/NovelDisp) and keeps the text.
  FadePageDimForEffect(script_);
  EXPECT_EQ(Flag(GameState::kPageDimFlag), 0);
  EXPECT_TRUE(engine_.sprites->At(slots::kTextSurface).IsShown());
  ASSERT_TRUE(Load("novel_off\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(CurrentLayout(*engine_.state).x, kWindowX);
}

// The title statement releases every sprite: the page starts anew on a new text surface.
TEST_F(MessageWindowTest, TheTitleStartsANewPage) {
  WriteScript("open", kWindow0 + kKaki + " \r\n");
  ASSERT_TRUE(Load(kWindow0 + kAiu + " \r\ntitle\r\n"));
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(Page().pageStartPending);
  EXPECT_TRUE(Page().pageText.empty());
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  EXPECT_NE(engine_.sprites->At(slots::kTextSurface).GetSurface(), nullptr);
  EXPECT_EQ(Page().pageText, kKaki);
  EXPECT_EQ(Page().cursorX, kTextX + 2 * 24);
}

TEST_F(MessageWindowTest, AFontChangeGivesTheTextSpritesTheNewFontsAtTheNextWaitStep) {
  ASSERT_TRUE(Load(kWindow0 + kAiu + "\r\n"));
  ASSERT_TRUE(RunToEnd());
  CDIBSprite& holder = engine_.sprites->At(slots::kTextHolder);
  holder.SetFont(nullptr);
  engine_.fontChanged = true;
  EXPECT_FALSE(script_.WaitStep(false, false));
  EXPECT_EQ(holder.Font(), engine_.fonts[1]);
  EXPECT_EQ(engine_.sprites->At(slots::kNameSurface).Font(), engine_.fonts[0]);
  EXPECT_TRUE(engine_.fontChanged);
  EXPECT_FALSE(script_.WaitStep(false, true));
  EXPECT_FALSE(engine_.fontChanged);
}

// Text longer than the window's rows: six lines in a window of four.
class LongMessageTest : public testing::MessageFixture {
 protected:
  static constexpr int kRows = 4;
  static constexpr int kLineHeight = 32;
  inline static const std::string kFourRows = "window 0 0 400 800 200 24 16 30 4 NULL 0 0\r\n";

  // Line k (1..6): あいう and the full-width digit k.
  static std::string Line(int k) {
    return kAiu + std::string{'\x82', static_cast<char>(0x4F + k)};
  }
  static std::string Lines(int first, int last) {
    std::string text;
    for (int k = first; k <= last; ++k) text += Line(k) + "\n";
    return text;
  }
  static std::string SixLines() {
    std::string body;
    for (int k = 1; k <= 6; ++k) body += Line(k) + "\r\n";
    return body;
  }

  // Which of the window's four rows hold drawn text.
  std::vector<bool> RowsWithText() const {
    std::vector<bool> rows(kRows, false);
    const CDIBitmap* surface = engine_.sprites->At(slots::kTextSurface).GetSurface();
    if (surface == nullptr) return rows;
    const std::uint32_t* bits = surface->GetBits(0);
    for (int y = kTextY; y < kTextY + kRows * kLineHeight; ++y) {
      for (int x = 0; x < surface->GetWidth(); ++x) {
        if (bits[y * surface->GetWidth() + x] >> 24 != 0) rows[(y - kTextY) / kLineHeight] = true;
      }
    }
    return rows;
  }

  // What the player has in front of them at a wait.
  struct AtWait {
    std::string page;
    std::vector<bool> rows;
    bool read;
    int logEntries;
  };

  // Clicks at every wait for the player, noting what each showed. The wait takes the click at
  // the poll it is made in, so a poll that finds none latched is a new wait's.
  void ClickAtEveryWait() {
    host_.onPoll = [this] {
      if (!engine_.waitingForInput || engine_.input.IsLatched(kInputAdvance)) return;
      waits_.push_back({Page().pageText, RowsWithText(),
                        engine_.readList.IsMarked(ScriptPath("test"), engine_.state->messageNumber),
                        engine_.state->backlogCount});
      Click();
    };
  }

  std::vector<AtWait> waits_;
};

// Six lines in four rows show rows 1-4, then after a click rows 5-6 on an empty page; the
// message is read only at its own wait, and the backlog holds each page, both resuming at the
// message's line.
TEST_F(LongMessageTest, RowsPastTheWindowGoOnOnANewPageAfterAClick) {
  ASSERT_TRUE(Load(kFourRows + "auto_ret_off\r\n" + SixLines() + "ret\r\n"));
  ClickAtEveryWait();
  ASSERT_TRUE(RunToEnd());
  ASSERT_EQ(waits_.size(), 2u);
  EXPECT_EQ(waits_[0].page, Lines(1, 4));
  EXPECT_EQ(waits_[0].rows, (std::vector<bool>{true, true, true, true}));
  EXPECT_FALSE(waits_[0].read);
  EXPECT_EQ(waits_[1].page, Lines(5, 6));
  EXPECT_EQ(waits_[1].rows, (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(waits_[1].read);
  EXPECT_EQ(waits_[1].logEntries, waits_[0].logEntries + 1);

  const GameState& state = *engine_.state;
  ASSERT_EQ(state.backlogCount, 2);
  const LogEntry& first = LogEntryAt(state, 2);
  const LogEntry& second = LogEntryAt(state, 1);
  EXPECT_EQ(FieldText(first.page), Lines(1, 4));
  EXPECT_EQ(FieldText(second.page), Lines(5, 6));
  EXPECT_EQ(first.newPage, 1);
  EXPECT_EQ(second.newPage, 1);
  EXPECT_GT(first.resumePoint, 0);
  EXPECT_EQ(second.resumePoint, first.resumePoint);
  EXPECT_EQ(second.messageNumber, first.messageNumber);
}

// Skip and auto mode and a held Ctrl carry the message over its page wait as over any page
// wait; the last page is what stays.
TEST_F(LongMessageTest, SkipAutoAndCtrlGoOnWithoutAClick) {
  const struct {
    const char* name;
    bool skip, autoMode, ctrl;
  } cases[] = {{"skip", true, false, false}, {"auto", false, true, false}, {"ctrl", false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load(kFourRows + "cls\r\nauto_ret_off\r\n" + SixLines()));
    engine_.settings.skip.wait = 0;
    engine_.settings.skip.charWait = 0;
    engine_.settings.skip2.wait = 0;
    engine_.settings.skip.unread = false;
    engine_.settings.skip2.unread = false;
    engine_.skipMode = c.skip;
    engine_.autoMode = c.autoMode;
    host_.ctrlDown = c.ctrl;
    ResetPolls();
    ASSERT_TRUE(RunToEnd());
    EXPECT_LT(polls_, kPollLimit);
    EXPECT_EQ(Page().pageText, Lines(5, 6));
    EXPECT_EQ(RowsWithText(), (std::vector<bool>{true, true, false, false}));
  }
}

// A page ending on the window's last row makes the next message of the page start an empty page
// at once: its line wait was the player's click.
TEST_F(LongMessageTest, AMessageAfterAFullPageStartsTheNextPageWithoutAWait) {
  ASSERT_TRUE(Load(kFourRows + "auto_ret_off\r\n" + Line(1) + "\r\n" + Line(2) + "\r\n" +
                   Line(3) + "\r\n" + Line(4) + "\r\nkey\r\n" + Line(5) + "\r\nret\r\n"));
  ClickAtEveryWait();
  ASSERT_TRUE(RunToEnd());
  ASSERT_EQ(waits_.size(), 2u);
  EXPECT_EQ(waits_[0].page, Lines(1, 4));
  EXPECT_EQ(waits_[1].page, Lines(5, 5));
  EXPECT_EQ(waits_[1].rows, (std::vector<bool>{true, false, false, false}));
}

// A window of no rows cannot show any of the text: it is typed nowhere and the run goes on.
TEST_F(LongMessageTest, AWindowWithoutRowsTypesNothingAndGoesOn) {
  ASSERT_TRUE(Load("window 0 0 400 800 200 24 16 30 0 NULL 0 0\r\nauto_ret_off\r\n" +
                   SixLines() + "A=1\r\n"));
  ClickAtEveryWait();
  ASSERT_TRUE(RunToEnd());
  EXPECT_TRUE(waits_.empty());
  EXPECT_EQ(Variable('A'), 1);
}

}  // namespace
}  // namespace halcyra
