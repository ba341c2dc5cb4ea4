#include "scenario/KeyWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "scenario/GuideVoices.h"
#include "scenario/IconBar.h"
#include "script/GameSystem.h"
#include "system/SaveData.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/scenario/MessageFixture.h"
#include "tests/system/ScreenPictures.h"

namespace halcyra {
namespace {

namespace slots = message_slots;
using testing::Bytes;
using testing::PsdDocument;

const std::string kAiu = "\x82\xa0\x82\xa2\x82\xa4";  // あいう

// A layered picture of cells of width x height whose left half is opaque and right half
// transparent.
std::string HalfOpaquePsd(int width, int height, int cells) {
  PsdDocument document;
  document.channels = 4;
  document.width = width;
  document.height = height;
  document.layerSection = true;
  document.storedLayerCount = -cells;  // negative: the document has transparency
  Bytes colour(static_cast<std::size_t>(width * height), 200);
  Bytes alpha;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) alpha.push_back(x < width / 2 ? 255 : 0);
  }
  for (int cell = 0; cell < cells; ++cell) {
    document.layers.push_back({0,
                               0,
                               height,
                               width,
                               {{0, testing::RawBlock(colour)},
                                {1, testing::RawBlock(colour)},
                                {2, testing::RawBlock(colour)},
                                {-1, testing::RawBlock(alpha)}}});
  }
  document.merged = testing::RawBlock(Bytes(static_cast<std::size_t>(4 * width * height), 0));
  const Bytes bytes = testing::MakePsd(document);
  return std::string(bytes.begin(), bytes.end());
}

class KeyWaitTest : public testing::MessageFixture {
 protected:
  // A page typed in window 0 and the waits switched on; the statements after it follow.
  bool LoadPage(const std::string& rest) {
    return Load(kWindow0 + "auto_ret_off\r\n" + kAiu + " \r\n" + rest);
  }
  // Runs the window, the switch and the message, then presents one frame so that every later
  // frame costs exactly 17 ms of the virtual clock.
  void TypePage() {
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(script_.Tick());
    script_.Present();
    ResetPolls();
  }
  // Milliseconds the next statement takes on the virtual clock.
  std::uint32_t TimeOfStep() {
    const std::uint32_t start = platform_.Ticks();
    EXPECT_TRUE(script_.Tick());
    return platform_.Ticks() - start;
  }
  void Latch(std::uint32_t bits) { engine_.input.SetInput(bits, true); }
  const CDIBSprite& Sprite(int slot) const { return engine_.sprites->At(slot); }
};

// Straight after a reset of the scenario state the waits are off; `auto_ret_off` turns them on.
TEST_F(KeyWaitTest, WaitsDoNothingUntilAutoRetOff) {
  ASSERT_TRUE(Load(kWindow0 + kAiu + "\r\nret\r\nret_noskip\r\nkey\r\nauto_ret_off\r\nret\r\n"));
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  ClickAtPoll(5);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(polls_, 0);
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(polls_, 5);
  EXPECT_TRUE(Page().pageStartPending);  // a page wait ends the page
}

TEST_F(KeyWaitTest, AWaitMarksItsMessageReadAndForgetsThePendingVoice) {
  ASSERT_TRUE(LoadPage("key\r\n"));
  TypePage();
  engine_.state->messageNumber = 3;
  GameState::CopyName(engine_.state->pendingVoice, "ari001");
  ClickAtPoll(2);
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(engine_.readList.IsMarked(ScriptPath("test"), 3));
  EXPECT_EQ(std::string(engine_.state->pendingVoice), "");
  EXPECT_FALSE(Page().pageStartPending);  // a line wait keeps the page
  EXPECT_FALSE(engine_.waitingForInput);
}

// Ctrl ends skippable waits at once; `ret_noskip` ignores Ctrl, auto and skip mode and ends
// both modes.
TEST_F(KeyWaitTest, RetNoSkipIgnoresCtrlAutoAndSkip) {
  struct Case {
    const char* wait;
    bool ctrl, autoMode, skipMode;
    int polls;
  };
  const Case cases[] = {
      {"ret", true, false, false, 1},        {"key", true, false, false, 1},
      {"ret_noskip", true, false, false, 6}, {"ret_noskip", false, true, false, 6},
      {"ret_noskip", false, false, true, 6},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadPage(std::string(c.wait) + "\r\n"));
    TypePage();
    host_.ctrlDown = c.ctrl;
    engine_.autoMode = c.autoMode;
    engine_.skipMode = c.skipMode;
    engine_.settings.skip.wait = 0;
    engine_.settings.skip2.wait = 0;
    ClickAtPoll(6);
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ(polls_, c.polls) << c.wait << c.ctrl << c.autoMode << c.skipMode;
    EXPECT_FALSE(engine_.autoMode || engine_.skipMode) << c.wait;
  }
}

// Auto mode ends a wait more than Skip/Wait * 19 + 100 ms, and Skip/CharWait for each character
// of the page (there is no voice), after it began; skip mode Skip2/Wait * 4 ms after, measured on
// the clock; every frame costs 17 ms, and the wait presents one more when it ends.
TEST_F(KeyWaitTest, AutoAndSkipTimeoutsFollowTheClock) {
  struct Case {
    bool autoMode;
    int wait;
    int charWait;
    std::uint32_t timeout;  // before the characters' time
  };
  const Case cases[] = {{true, 0, 0, 100}, {true, 5, 0, 195}, {true, 5, 80, 195}, {true, 0, 30, 100},
                        {false, 0, 80, 0}, {false, 10, 80, 40}};
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadPage("ret\r\n"));
    TypePage();
    const int characters = ReadCharacters(Page().pageText);
    ASSERT_GE(characters, 3);
    engine_.autoMode = c.autoMode;
    engine_.skipMode = !c.autoMode;
    (c.autoMode ? engine_.settings.skip.wait : engine_.settings.skip2.wait) = c.wait;
    engine_.settings.skip.charWait = c.charWait;
    const std::uint32_t timeout =
        c.timeout + (c.autoMode ? static_cast<std::uint32_t>(c.charWait * characters) : 0u);
    const std::uint32_t time = TimeOfStep();
    EXPECT_GE(time, timeout + 17) << c.autoMode << " " << c.wait << " " << c.charWait;
    EXPECT_LT(time, timeout + 2 * 17) << c.autoMode << " " << c.wait << " " << c.charWait;
  }
}

// Auto mode waits for the voice to end first, unless it is set to play no voices.
TEST_F(KeyWaitTest, AutoModeWaitsForTheVoice) {
  OpenSound();
  folder_.Write("wav/ari001.wav", soundtest::PcmWave(1, 44100, 16, std::string(44100, '\x03')));
  for (const bool voiceOff : {false, true}) {
    ASSERT_TRUE(LoadPage("ret\r\n"));
    TypePage();
    CDSB& voice = (*engine_.channels)[4];
    ASSERT_TRUE(voice.LoadSound("wav\\ari001.wav", 0));
    voice.Play(false);
    engine_.autoMode = true;
    engine_.settings.skip.wait = 0;
    engine_.settings.skip.charWait = 10;
    engine_.settings.skip.voice = voiceOff;
    const std::uint32_t reading = 100u + 10u * static_cast<std::uint32_t>(ReadCharacters(Page().pageText));
    const std::uint32_t time = TimeOfStep();
    if (voiceOff) {
      EXPECT_LT(time, reading + 2 * 17) << "the reader's time, not the voice's";
    } else {
      EXPECT_GE(time, 500u + 100u);  // half a second of voice, then the pause alone
      EXPECT_LT(time, 500u + 100u + 3 * 17);
    }
  }
}

// With Novel/NovelPage every line wait ends after one frame; page waits still wait.
TEST_F(KeyWaitTest, NovelPageEndsLineWaitsOnly) {
  engine_.settings.novel.novelPage = true;
  ASSERT_TRUE(LoadPage("key\r\nret\r\n"));
  TypePage();
  ClickAtPoll(7);
  EXPECT_EQ(TimeOfStep(), 2u * 17);  // the wait's one frame and the frame that ends it
  EXPECT_EQ(polls_, 1);
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(polls_, 7);
}

// The cancel input hides the window (and ends auto mode); the next click only shows it again.
TEST_F(KeyWaitTest, RightClickHidesTheWindowAndTheNextClickOnlyShowsIt) {
  ASSERT_TRUE(LoadPage("ret\r\n"));
  TypePage();
  engine_.autoMode = true;
  engine_.settings.skip.wait = 255;
  bool hiddenAtFour = false;
  AtPoll(2, [this] { Latch(kInputCancel); });
  AtPoll(4, [&] { hiddenAtFour = !Page().windowShown && !Sprite(slots::kTextSurface).IsShown(); });
  AtPoll(5, [this] { Click(); });
  AtPoll(8, [this] { Click(); });
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(hiddenAtFour);
  EXPECT_FALSE(engine_.autoMode);
  EXPECT_EQ(polls_, 8);
  EXPECT_TRUE(Page().windowShown);
  EXPECT_FALSE(engine_.requests.hideWindow);
}

// The left button pressed on the window and released within 4 pixels is a click: the window
// stays; a longer drag moves it and is no click.
TEST_F(KeyWaitTest, ADragShorterThanFourPixelsIsAClick) {
  struct Case {
    int releaseX, releaseY;
    int endPoll;
    int windowY;
  };
  const Case cases[] = {{103, 453, 4, 400}, {100, 420, 7, 370}, {110, 450, 7, 400}};
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadPage("ret\r\n"));
    TypePage();
    CDIBSprite& board = engine_.sprites->At(slots::kBackground);
    board.CreateBox(800, 200, 1, true, false);
    board.SetPosition(0, 400);
    AtPoll(2, [this] {
      host_.mouseX = 100;
      host_.mouseY = 450;
      engine_.input.SetInput(kInputLeftButton, false);
      Click();
    });
    AtPoll(3, [&, c] {
      host_.mouseX = c.releaseX;
      host_.mouseY = c.releaseY;
    });
    AtPoll(4, [this] { engine_.input.ClearInput(kInputLeftButton, false); });
    AtPoll(7, [this] { Click(); });
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ(polls_, c.endPoll) << c.releaseX << "," << c.releaseY;
    EXPECT_EQ(CurrentLayout(*engine_.state).y, c.windowY);
    EXPECT_EQ(engine_.state->normalWindow.values[1], c.windowY);
    EXPECT_EQ(board.GetY(), c.windowY);
    EXPECT_EQ(CurrentLayout(*engine_.state).x, c.releaseX == 110 ? 10 : 0);
  }
}

TEST_F(KeyWaitTest, IconsAreHitOnTheirOpaquePixelsOnly) {
  folder_.Write("cg/_iSkip.psd", HalfOpaquePsd(40, 20, 2));
  // The skip icon lies at (332, 434); its left 20 columns are opaque.
  const std::pair<int, bool> cases[] = {{340, true}, {360, false}};
  for (const auto& [x, onIcon] : cases) {
    ASSERT_TRUE(LoadPage("ret\r\n"));
    TypePage();
    engine_.skipMode = false;
    host_.mouseX = x;
    host_.mouseY = 440;
    int cellAtTwo = -1;
    AtPoll(2, [&] { cellAtTwo = Sprite(slots::kIconBase + kIconSkip).GetFrame(); });
    AtPoll(3, [this] { Click(); });
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ(cellAtTwo, onIcon ? 1 : 0) << x;
    EXPECT_EQ(polls_, 3);                    // either way the wait ends
    EXPECT_EQ(engine_.skipMode, onIcon) << x;  // the icon's click turned skip mode on
  }
}

// The previous-choice icon shows only while a last-choice save can be returned to, as the menu
// item does; a wait in scenario mode enables the item for its duration.
TEST_F(KeyWaitTest, ThePreviousChoiceIconFollowsTheLastChoiceSave) {
  folder_.Write("cg/_iPrevSel.psd", HalfOpaquePsd(40, 20, 2));
  for (const bool saved : {false, true}) {
    if (saved) folder_.Write("Save900.dat", "x");
    ASSERT_TRUE(LoadPage("ret\r\n"));
    TypePage();
    bool shownAtTwo = !saved;
    AtPoll(2, [&] { shownAtTwo = Sprite(slots::kIconBase + kIconPreviousChoice).IsShown(); });
    AtPoll(3, [this] { Click(); });
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ(shownAtTwo, saved);
    EXPECT_FALSE(engine_.saveMenu.mnPrev);  // the wait's end disables the items
  }
}

// The icons are strips of one bar, each opaque in its own columns; the previous choice's, hidden
// while there is no last choice, gives its place to those right of it, which move left by its
// button and gap; with a last choice every icon stands where its picture puts it.
TEST_F(KeyWaitTest, TheIconBarClosesUpAroundAHiddenIcon) {
  const struct {
    const char* file;
    int icon;
    int left;  // its button's first column in the bar
  } icons[] = {{"cg/_iSave.psd", kIconSave, 0}, {"cg/_iPrevSel.psd", kIconPreviousChoice, 50},
               {"cg/_iNextSel.psd", kIconNextChoice, 100}, {"cg/_iSkip.psd", kIconSkip, 150}};
  for (const auto& icon : icons) folder_.Write(icon.file, testing::ButtonPsd(200, 20, 2, icon.left, icon.left + 40));
  for (const bool lastChoice : {false, true}) {
    if (lastChoice) folder_.Write("Save900.dat", "x");
    ASSERT_TRUE(LoadPage("ret\r\n"));
    TypePage();
    std::vector<int> xs;
    AtPoll(2, [&] {
      for (const auto& icon : icons) xs.push_back(Sprite(slots::kIconBase + icon.icon).GetX());
    });
    AtPoll(3, [this] { Click(); });
    ASSERT_TRUE(script_.Tick());
    const int bar = kWindowX + 332;
    const std::vector<int> expected =
        lastChoice ? std::vector<int>{bar, bar, bar, bar} : std::vector<int>{bar, bar, bar - 50, bar - 50};
    EXPECT_EQ(xs, expected) << "last choice " << lastChoice;
  }
}

// Entering the skip icon (6) speaks guide entry 6 of the chosen set on the system channel.
TEST_F(KeyWaitTest, EnteringAnIconSpeaksItsGuide) {
  OpenSound();
  folder_.Write("cg/_iSkip.psd", HalfOpaquePsd(40, 20, 2));
  folder_.Write("wav/tma5021.wav", soundtest::PcmWave(1, 44100, 16, std::string(4410, '\x03')));
  engine_.settings.voice.guideNo = 1;
  for (const bool guide : {false, true}) {
    engine_.settings.voice.guide = guide;
    (*engine_.channels)[3].Release();
    ASSERT_TRUE(LoadPage("ret\r\n"));
    TypePage();
    Page().lastHoveredIcon = MessagePage::kNoIcon;  // the pointer comes from elsewhere
    host_.mouseX = 340;
    host_.mouseY = 440;
    AtPoll(3, [this] { Latch(kInputWheelDown); });
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ((*engine_.channels)[3].GetName(), guide ? "wav\\tma5021.wav" : "");
  }
}

TEST_F(KeyWaitTest, TheKeyWaitIconFollowsTheTextFromTheSecondFrame) {
  folder_.Write("cg/_Ret.psd", HalfOpaquePsd(16, 16, 3));
  const std::pair<int, std::pair<int, int>> cases[] = {
      {0, {kWindowX + kTextX + 3 * 24, kWindowY + kTextY}}, {1, {732, 546}}};
  for (const auto& [where, position] : cases) {
    engine_.settings.message.retPosi = where;
    ASSERT_TRUE(LoadPage("key\r\n"));
    TypePage();
    bool shownAtOne = true;
    AtPoll(1, [&] { shownAtOne = Sprite(slots::kKeyWaitIcon).IsShown(); });
    AtPoll(4, [this] { Click(); });
    ASSERT_TRUE(script_.Tick());
    EXPECT_FALSE(shownAtOne);
    const CDIBSprite& icon = Sprite(slots::kKeyWaitIcon);
    EXPECT_EQ(icon.GetFileName(), "cg\\_Ret.psd");
    EXPECT_EQ(std::make_pair(icon.GetX(), icon.GetY()), position) << where;
  }
}

// Turning a mode on frees the key-wait icon, so that the wait shows the mode's own at once.
TEST_F(KeyWaitTest, TurningAModeOnBringsItsKeyWaitIcon) {
  folder_.Write("cg/_RetPage.psd", HalfOpaquePsd(16, 16, 3));
  folder_.Write("cg/_RetAuto.psd", HalfOpaquePsd(16, 16, 3));
  CDIBSprite& icon = engine_.sprites->At(slots::kKeyWaitIcon);
  ShowKeyWaitIcon(script_, true);
  EXPECT_EQ(icon.GetFileName(), "cg\\_RetPage.psd");
  EXPECT_FALSE(icon.IsShown());
  script_.SetAutoMode(false);
  EXPECT_NE(icon.GetSurface(), nullptr);
  script_.SetAutoMode(true);
  EXPECT_EQ(icon.GetSurface(), nullptr);
  ShowKeyWaitIcon(script_, true);
  EXPECT_EQ(icon.GetFileName(), "cg\\_RetAuto.psd");
  EXPECT_TRUE(icon.IsShown());
  EXPECT_EQ(std::make_pair(icon.GetX(), icon.GetY()), std::make_pair(732, 546));
}

// A game system that notes what the statements ask of it.
class RecordingGameSystem final : public GameSystem {
 public:
  bool OpenBacklog(CScript&) override {
    calls.push_back("backlog");
    return false;
  }
  bool OpenSaveLoadScreen(CScript&, bool loadMode) override {
    calls.push_back(loadMode ? "load screen" : "save screen");
    return false;
  }
  bool OpenOptionScreen(CScript&) override {
    calls.push_back("option screen");
    return false;
  }
  int ProcessRequests(CScript&) override {
    calls.push_back("requests");
    return kRequestNone;
  }
  bool SaveChoice(CScript&) override {
    calls.push_back("choice save");
    return true;
  }
  bool HasChoiceSave() override { return false; }
  void UpdateMenuState(CScript&, bool on) override { calls.push_back(on ? "menus on" : "menus off"); }
  bool WriteSystemData(CScript&) override {
    calls.push_back("system data");
    return true;
  }
  bool SaveOnExit(CScript&) override {
    calls.push_back("exit save");
    return true;
  }

  std::vector<std::string> calls;
};

// The wait reaches the backlog, the save requests and the menus only through the game system
// attached to the interpreter.
TEST_F(KeyWaitTest, TheWaitAsksTheAttachedGameSystem) {
  folder_.Write("cg/_iLog.psd", HalfOpaquePsd(40, 20, 2));
  RecordingGameSystem system;
  script_.SetGameSystem(system);
  ASSERT_TRUE(LoadPage("ret\r\n"));
  TypePage();
  AtPoll(2, [this] { Latch(kInputWheelUp); });
  AtPoll(4, [this] { Latch(kInputQuickSaveKey); });
  AtPoll(6, [this] { Click(); });
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(polls_, 6);
  const std::vector<std::string>& calls = system.calls;
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), "menus on");
  EXPECT_EQ(calls.back(), "menus off");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "backlog"), 1);
  EXPECT_GE(std::count(calls.begin(), calls.end(), "requests"), 1);  // the frames' requests
  EXPECT_TRUE(engine_.requests.quickSave);  // left for the game system to carry out
}

TEST_F(KeyWaitTest, TheWheelDownAdvancesAndMovesNothingElse) {
  ASSERT_TRUE(LoadPage("ret\r\n"));
  TypePage();
  AtPoll(3, [this] { Latch(kInputWheelDown); });
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(polls_, 3);
  EXPECT_FALSE(engine_.skipMode || engine_.autoMode);
}

// Leaving fast-forward mode types the page it passed over and ends the play modes.
TEST_F(KeyWaitTest, StopFastForwardTypesThePageAgain) {
  engine_.settings.skipSelect.unread = false;  // unread text would end the mode itself
  ASSERT_TRUE(Load(kWindow0 + kAiu + " \r\n"));
  ASSERT_TRUE(script_.Tick());
  script_.SetFastForward(true);
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(Page().cursorX, kTextX);  // nothing typed in fast-forward mode
  engine_.autoMode = true;
  StopFastForward(script_);
  EXPECT_FALSE(script_.IsFastForward());
  EXPECT_FALSE(engine_.autoMode);
  EXPECT_EQ(Page().cursorX, kTextX + 3 * 24);
  EXPECT_TRUE(Sprite(slots::kTextSurface).IsShown());
}

// A page kept from the last game, stopped before the new one has set up its window (a skip that
// reaches a movie first): nothing to redraw it into, and no box about a picture of no size.
TEST_F(KeyWaitTest, StopFastForwardBeforeAnyWindowRedrawsNothing) {
  testing::RecordingReporter reports;
  engine_.display->SetErrorReporter(&reports);
  ASSERT_TRUE(Load("ret\r\n"));
  Page().hasPageBuffer = true;
  script_.SetFastForward(true);
  StopFastForward(script_);
  engine_.display->SetErrorReporter(nullptr);
  EXPECT_FALSE(script_.IsFastForward());
  EXPECT_TRUE(reports.reports.empty()) << reports.reports.front().number;
  EXPECT_EQ(Sprite(slots::kTextSurface).GetWidth(), 0);
}

TEST_F(KeyWaitTest, UnreadTextEndsFastForward) {
  ASSERT_TRUE(Load(kWindow0 + kAiu + " \r\n"));
  ASSERT_TRUE(script_.Tick());
  script_.SetFastForward(true);
  ASSERT_TRUE(script_.Tick());
  EXPECT_FALSE(script_.IsFastForward());
  EXPECT_EQ(Page().cursorX, kTextX + 3 * 24);  // and the message is typed
}

// `sleep` cannot be skipped and `break` stops the run: both end fast-forward mode through the
// stop that rebuilds the scene from the records, and the page comes back.
TEST_F(KeyWaitTest, SleepAndBreakEndFastForwardAndBringThePageBack) {
  for (const char* statement : {"sleep 0", "break"}) {
    engine_.settings.skipSelect.unread = false;
    ASSERT_TRUE(Load(kWindow0 + kAiu + " \r\n" + statement + "\r\n"));
    ASSERT_TRUE(script_.Tick());
    script_.SetFastForward(true);
    ASSERT_TRUE(script_.Tick());
    ASSERT_TRUE(script_.Tick());
    EXPECT_FALSE(script_.IsFastForward()) << statement;
    EXPECT_EQ(Page().cursorX, kTextX + 3 * 24) << statement;
  }
}

TEST_F(KeyWaitTest, RetNoSkipEndsFastForwardAndWaits) {
  ASSERT_TRUE(LoadPage("ret_noskip\r\n"));
  TypePage();
  script_.SetFastForward(true);
  ClickAtPoll(4);
  ASSERT_TRUE(script_.Tick());
  EXPECT_FALSE(script_.IsFastForward());
  EXPECT_EQ(polls_, 4);
}

// After `window_off` a wait shows no icon bar over the scene, and the first click advances
// instead of bringing back a window the script switched off.
TEST_F(KeyWaitTest, AWindowSwitchedOffShowsNoIconBarAndAClickAdvances) {
  folder_.Write("cg/_iSkip.psd", HalfOpaquePsd(40, 20, 2));
  ASSERT_TRUE(LoadPage("window_off\r\nret\r\n"));
  TypePage();
  ASSERT_TRUE(script_.Tick());
  bool iconShown = true;
  AtPoll(1, [&] { iconShown = Sprite(slots::kIconBase + kIconSkip).IsShown(); });
  AtPoll(2, [this] { Click(); });
  ASSERT_TRUE(script_.Tick());
  EXPECT_FALSE(iconShown);
  EXPECT_EQ(polls_, 2);
  EXPECT_FALSE(Page().windowShown);
}

// A scene with the window switched off by the script still takes a quick save, from the menu's
// request or from its key, and goes on waiting for the click.
TEST_F(KeyWaitTest, AWindowSwitchedOffStillTakesAQuickSave) {
  const std::function<void()> asks[] = {[this] { engine_.requests.quickSave = true; },
                                        [this] { Latch(kInputQuickSaveKey); }};
  for (const auto& ask : asks) {
    std::filesystem::remove(folder_.File(SlotFileName(kQuickSlot)));
    ASSERT_TRUE(LoadPage("window_off\r\nret\r\n"));
    TypePage();
    ASSERT_TRUE(script_.Tick());
    AtPoll(2, ask);
    AtPoll(40, [this] { Click(); });
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ(polls_, 40);
    EXPECT_TRUE(std::filesystem::exists(folder_.File(SlotFileName(kQuickSlot))));
    EXPECT_FALSE(engine_.requests.quickSave);
  }
}

// The quick save's notice shows at once in its own slot, not the corner display's, and goes a
// second later on its own while the wait goes on: saving holds play up for no time.
TEST_F(KeyWaitTest, TheQuickSaveNoticeShowsForASecondWithoutHoldingUpPlay) {
  ASSERT_TRUE(LoadPage("ret\r\n"));
  TypePage();
  std::uint32_t asked = 0;
  std::uint32_t shownAt = 0;
  bool shownAtOnce = false;
  bool goneAfterASecond = false;
  AtPoll(2, [&] {
    asked = platform_.Ticks();
    Latch(kInputQuickSaveKey);
  });
  AtPoll(3, [&] {
    shownAt = platform_.Ticks();
    shownAtOnce = Sprite(297).IsShown() && Sprite(297).GetSurface() != nullptr;
  });
  std::function<void()> lookAgain;
  lookAgain = [&] {
    if (platform_.Ticks() - asked > 1100) {
      goneAfterASecond = Sprite(297).GetSurface() == nullptr;
      return Click();
    }
    AtPoll(polls_ + 1, lookAgain);
  };
  AtPoll(4, lookAgain);
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(std::filesystem::exists(folder_.File(SlotFileName(kQuickSlot))));
  EXPECT_TRUE(shownAtOnce);
  EXPECT_LT(shownAt - asked, 100u) << "the save held play up";
  EXPECT_TRUE(goneAfterASecond);
  EXPECT_EQ(Sprite(299).GetSurface(), nullptr) << "the corner display's slot was used";
}

// A game without its interface pictures plays on: each missing picture is named once in the
// run, with the feature that wants it, however many waits would show it.
TEST_F(KeyWaitTest, MissingInterfacePicturesAreReportedOncePerFileAndTheWaitsGoOn) {
  std::string waits;
  for (int page = 0; page < 3; ++page) waits += kAiu + "\r\nret\r\n" + kAiu + "\r\nkey\r\n";
  ASSERT_TRUE(Load("window 0 0 400 800 200 24 16 30 5 Win 0 0\r\nauto_ret_off\r\n" + waits +
                   "A=1\r\n"));
  for (int poll = 5; poll <= 60; poll += 5) AtPoll(poll, [this] { Click(); });
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(script_.Tick());  // the window and the first wait
  const std::vector<std::string> afterFirstWait = Boxes();
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('A'), 1);
  const std::vector<std::string> boxes = Boxes();
  std::vector<std::string> distinct = boxes;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(distinct.size(), boxes.size());
  for (const char* report :
       {"message window: cg/Win.psd not found", "message window frame: cg/Win_F.psd not found",
        "icon bar: cg/_iSave.psd not found", "icon bar: cg/_iOption.psd not found",
        "key-wait icon: cg/_RetPage.psd not found", "key-wait icon: cg/_Ret.psd not found"}) {
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), report), 1) << report;
  }
  for (const std::string& box : boxes) EXPECT_TRUE(box.ends_with(" not found")) << box;
  EXPECT_EQ(afterFirstWait.size() + 1, boxes.size());  // the line wait's own icon came later
}

// A drag moves every window sprite once, the key-wait icon among them.
TEST_F(KeyWaitTest, MoveWindowMovesTheKeyWaitIconOnce) {
  ASSERT_TRUE(LoadPage("ret\r\n"));
  TypePage();
  CDIBSprite& icon = engine_.sprites->At(slots::kKeyWaitIcon);
  icon.CreateBox(8, 8, 1, true, false);
  icon.SetPosition(700, 500);
  MoveWindow(engine_, 10, -20);
  EXPECT_EQ(icon.GetX(), 710);
  EXPECT_EQ(icon.GetY(), 480);
}

TEST_F(KeyWaitTest, MoveWindowGoesBackToTheStandardPlace) {
  ASSERT_TRUE(Load("window 0 50 300 800 200 24 16 30 5 NULL 0 0\r\n"));
  ASSERT_TRUE(script_.Tick());
  MoveWindow(engine_, -10000, -10000);
  EXPECT_EQ(CurrentLayout(*engine_.state).x, 0);
  EXPECT_EQ(CurrentLayout(*engine_.state).y, 423);
  EXPECT_EQ(engine_.state->normalWindow.values[1], 423);
}

TEST(GuideVoiceTest, NamesFollowTheSetsPrefixesAndNumbers) {
  const std::tuple<int, int, const char*> cases[] = {
      {0, 1, "tha5018"},  {0, 9, "tha5024"}, {0, 14, "tha5029"}, {3, 1, "tay5019"},
      {3, 14, "tay5031"}, {9, 10, "tmi5025"}, {2, 4, "tre5019"}, {11, 1, "MZP"},
      {10, 1, ""},        {0, 0, ""},         {0, 15, ""},       {12, 1, ""}};
  for (const auto& [set, entry, name] : cases) {
    EXPECT_EQ(GuideVoiceName(set, entry), name) << set << " " << entry;
  }
}

// Over a still page the wait sleeps until input; a key-wait icon of several pictures wakes it for
// its next picture (one every four frames), the auto mode when its time is up.
TEST_F(KeyWaitTest, AKeyWaitSleepsUntilInputTheIconsNextPictureOrTheAutoTime) {
  struct Case {
    int cells;
    bool autoMode;
    std::uint32_t longestRequest;
  };
  const Case cases[] = {{1, false, UINT32_MAX}, {3, false, 5 * 17}, {1, true, 101}};
  for (const Case& c : cases) {
    folder_.Write("cg/_Ret.psd", HalfOpaquePsd(16, 16, c.cells));
    folder_.Write("cg/_RetAuto.psd", HalfOpaquePsd(16, 16, c.cells));
    engine_.sprites->At(slots::kKeyWaitIcon).Release();  // the new picture, not the one kept
    ASSERT_TRUE(LoadPage("key\r\n"));
    TypePage();
    engine_.autoMode = c.autoMode;
    engine_.settings.skip.wait = 0;
    std::vector<std::uint32_t> requests;
    platform_.SetEventWait([&](std::uint32_t requested) {
      requests.push_back(requested);
      if (requests.size() == 3) Click();
      return std::min<std::uint32_t>(requested, 300);
    });
    ASSERT_TRUE(script_.Tick());
    platform_.SetEventWait(nullptr);
    ASSERT_FALSE(requests.empty()) << c.cells << " " << c.autoMode;
    const std::uint32_t longest = *std::max_element(requests.begin(), requests.end());
    EXPECT_LE(longest, c.longestRequest) << c.cells << " " << c.autoMode;
    EXPECT_GT(longest, c.longestRequest - 2 * 17) << c.cells << " " << c.autoMode;
    EXPECT_GT(*std::min_element(requests.begin(), requests.end()), 17u);
    EXPECT_LT(polls_, 12) << c.cells << " " << c.autoMode;
    engine_.autoMode = false;
  }
}

// What a reader reads of a message: full-width characters one each, half-width ones half,
// ruby readings and typing codes and line breaks nothing.
TEST(AutoModePaceTest, TheCharactersReadCountWhatTheWindowShows) {
  const struct {
    const char* text;
    int characters;
  } cases[] = {
      {"", 0},
      {"\x82\xa0", 1},                                  // あ
      {"\x82\xa0\x82\xa2\x82\xa4", 3},                  // あいう
      {"abcd", 2},
      {"abc", 2},                                        // half a character is read whole
      {"\x82\xa0" "ab", 2},
      {"\x82\xa0\n\x82\xa2", 2},                          // the line break is no character
      {"$r\x82\xa0\x82\xa2$\x88\xa4", 1},                // 愛 with its reading あい
  };
  for (const auto& c : cases) EXPECT_EQ(ReadCharacters(c.text), c.characters) << c.text;
}

// Without a voice the wait grows with the text by Skip/CharWait a character; after a voice it is
// the auto wait alone.
TEST(AutoModePaceTest, TheWaitWithoutAVoiceGrowsWithTheText) {
  Settings settings;
  settings.skip.wait = 5;       // 195 ms
  settings.skip.charWait = 80;
  const struct {
    int characters;
    bool voiced;
    std::uint32_t wait;
  } cases[] = {
      {0, false, 195},   {1, false, 275},   {10, false, 995},
      {40, false, 3395}, {120, false, 9795}, {40, true, 195},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AutoModeWait(settings, c.characters, c.voiced), c.wait) << c.characters << " " << c.voiced;
  }
  settings.skip.charWait = 0;
  EXPECT_EQ(AutoModeWait(settings, 40, false), 195u) << "no time a character is the auto wait alone";
}

}  // namespace
}  // namespace halcyra
