#include "system/ExtrasScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "scenario/AffectionDisplay.h"
#include "scenario/EffectSupport.h"
#include "scenario/ScenarioStatements.h"
#include "system/ExtrasMenu.h"
#include "system/GalleryScreen.h"
#include "system/GameSystemOperations.h"
#include "system/PlayerScreenHost.h"
#include "system/RecallScript.h"
#include "system/SaveData.h"
#include "system/TitleMenu.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/ScriptFixture.h"
#include "tests/system/ScreenPictures.h"

namespace halcyra {
namespace {

using testing::BlackBmp;
using testing::ButtonPsd;

TEST(GalleryCounterTest, SomeLockedShowsTheFractionAndAllUnlockedTheTotal) {
  const struct {
    int unlocked;
    int total;
    bool alwaysFraction;
    const char* text;
  } cases[] = {{3, 5, false, "3/5"}, {5, 5, false, "5"}, {5, 5, true, "5/5"}, {0, 2, false, "0/2"}};
  for (const auto& c : cases) EXPECT_EQ(GroupCounterText(c.unlocked, c.total, c.alwaysFraction), c.text);
}

TEST(GalleryCounterTest, CompletionIsTheUnlockedShareRoundedDown) {
  EXPECT_EQ(CompletionPercent(1, 3), 33);
  EXPECT_EQ(CompletionPercent(2, 3), 66);
  EXPECT_EQ(CompletionPercent(96, 96), 100);
  EXPECT_EQ(CompletionPercent(0, 0), 0);  // a game without a gallery
}

TEST(GalleryViewerTest, LargePicturesScrollWithinTheirBoundsAndSmallOnesStay) {
  const struct {
    int position;
    int pointer;
    int length;
    int screen;
    int expected;
  } cases[] = {
      {0, 550, 1200, 600, -8},      // below y = 500: toward the bottom
      {-596, 550, 1200, 600, -600}, // the bottom edge holds
      {-600, 550, 1200, 600, -600},
      {-4, 50, 1200, 600, 0},       // above y = 100: toward the top, which holds at 0
      {-40, 300, 1200, 600, -40},   // the middle leaves it
      {0, 550, 600, 600, 0},        // a picture that fits never moves
      {-16, 550, 500, 600, 0},
      {0, 750, 1000, 800, -8},      // wider than the screen: right of x = 700
      {-200, 750, 1000, 800, -200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrollPosition(c.position, c.pointer, c.length, c.screen, 100), c.expected)
        << c.position << " " << c.pointer << " " << c.length;
  }
}

// A host that notes the replay's menu item.
class ReplayHost final : public PlayerScreenHost {
 public:
  bool AskComment(std::string&) override { return true; }
  void CloseProgram() override {}
  void ShowReplayExit(bool shown) override { shownStates.push_back(shown); }
  std::vector<bool> shownStates;
};

class ExtrasTest : public testing::ScriptFixture {
 protected:
  ExtrasTest() {
    OpenScene();
    OpenSound();
    OpenText();
    RegisterScenarioStatements(script_);
    RegisterGameSystem(script_);
    AttachPlayerScreenHost(&replayHost_);
    for (const char* back : {"cg/_OmCgBack.bmp", "cg/_OmKsBack.bmp", "cg/_OmMuBack.bmp", "cg/_OmVoBack.bmp",
                             "cg/_MnBack.bmp", "cg/ev01.bmp", "cg/ev02.bmp", "cg/ev03.bmp"}) {
      folder_.Write(back, BlackBmp(800, 600));
    }
    // The gallery sheet: three full-screen cells, so every group cuts a visible thumbnail.
    folder_.Write("cg/_OmCg1.psd", ButtonPsd(800, 600, 3, 0, 800));
    folder_.Write("cg/_OmKs1.psd", ButtonPsd(800, 600, 3, 0, 800));
    const char* names[] = {"_MnStart", "_MnLoad", "_MnOmake", "_MnOption", "_MnEnd"};
    for (int n = 0; n < kTitleEntries; ++n) {
      folder_.Write(std::string("cg/") + names[n] + ".psd", ButtonPsd(200, 40, 2, n * 40, n * 40 + 30));
    }
    folder_.Write("cg/_OmCgRet.psd", ButtonPsd(100, 40, 2, 0, 100));
    // Every poll is noted; steps wait while the screen fades (a click would only cut it short)
    // and while a replay runs (its own waits take the input).
    host_.onPoll = [this] {
      Note();
      if (engine_.sprites->At(kOverlaySlot).GetSurface() != nullptr || engine_.recollectionRunning) return;
      if (step_ < steps_.size()) steps_[step_++]();
    };
  }
  ~ExtrasTest() override { AttachPlayerScreenHost(nullptr); }

  std::function<void()> ClickAt(int x, int y) {
    return [this, x, y] {
      host_.mouseX = x;
      host_.mouseY = y;
      engine_.input.SetInput(kInputAdvance, true);
    };
  }
  std::function<void()> Cancel() {
    return [this] { engine_.input.SetInput(kInputCancel, true); };
  }
  std::function<void()> Idle() {
    return [] {};
  }
  std::string LiveBytes() const {
    return std::string(reinterpret_cast<const char*>(engine_.state.get()), sizeof(GameState));
  }

  // What a poll showed: the black cover's opacity (-1 without a cover), the viewer's picture in
  // slot 0, the background in slot 130 while shown, and whether a replay ran.
  struct Seen {
    int cover;
    std::string view;
    std::string back;
    bool replay;
  };
  using Shows = std::function<bool(const Seen&)>;

  void Note() {
    const CDIBSprite& cover = engine_.sprites->At(kOverlaySlot);
    const CDIBSprite& view = engine_.sprites->At(0);
    const CDIBSprite& back = engine_.sprites->At(130);
    seen_.push_back({cover.GetSurface() != nullptr ? cover.GetOpacity() : -1,
                     view.GetSurface() != nullptr ? view.GetFileName() : "",
                     back.GetSurface() != nullptr && back.IsShown() ? back.GetFileName() : "",
                     engine_.recollectionRunning});
  }
  // The first poll from start on that shows what shows accepts; -1 when none does.
  int FirstPoll(int start, const Shows& shows) const {
    for (int poll = std::max(start, 0); poll < static_cast<int>(seen_.size()); ++poll) {
      if (shows(seen_[static_cast<std::size_t>(poll)])) return poll;
    }
    return -1;
  }
  // The cover over the last poll before poll that shows what shows accepts: how dark the screen
  // had gone when that picture was last seen (-1: uncovered; -2: never seen).
  int CoverBefore(int poll, const Shows& shows) const {
    for (int before = poll - 1; before >= 0; --before) {
      if (shows(seen_[static_cast<std::size_t>(before)])) return seen_[static_cast<std::size_t>(before)].cover;
    }
    return -2;
  }
  static Shows Background(std::string name) {
    return [name](const Seen& seen) { return seen.view.empty() && seen.back == name; };
  }
  static Shows Viewed(std::string name) {
    return [name](const Seen& seen) { return seen.view == name; };
  }
  // The screen went from what from shows to what to shows through black: to's first poll from
  // start on comes under the full cover, and from was last seen nearly black. to's first poll;
  // -1 when there is none.
  int ExpectFade(int start, const Shows& from, const Shows& to, const char* what) const {
    const int poll = FirstPoll(start, to);
    EXPECT_GE(poll, 0) << what;
    if (poll < 0) return -1;
    EXPECT_EQ(seen_[static_cast<std::size_t>(poll)].cover, 255) << what << ": out of black";
    EXPECT_GT(CoverBefore(poll, from), 200) << what << ": into black";
    return poll;
  }

  ReplayHost replayHost_;
  std::vector<Seen> seen_;
  std::vector<std::function<void()>> steps_;
  std::size_t step_ = 0;
};

TEST_F(ExtrasTest, GroupsShowUnlockedOnlyWhenOneOfTheirPicturesIsSeen) {
  folder_.Write("scr/cgmode.txt", "0 ev01 1100\r\n0 ev02 1101\r\n1 ev03 1102\r\n");
  engine_.state->flags[1101] = 1;
  int firstGroup = -1;
  int secondGroup = -1;
  std::string background;
  steps_ = {Idle(), [&] {
              firstGroup = engine_.sprites->At(150).GetFrame();
              secondGroup = engine_.sprites->At(151).GetFrame();
              background = engine_.sprites->At(130).GetFileName();
            },
            Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  EXPECT_EQ(background, "cg\\_OmCgBack.bmp");
  EXPECT_EQ(firstGroup, 1);
  EXPECT_EQ(secondGroup, 0);
  EXPECT_EQ(engine_.sprites->At(150).GetSurface(), nullptr);  // left with its slots cleared
}

TEST_F(ExtrasTest, TheViewerShowsTheGroupsUnlockedPicturesOneAfterAnother) {
  folder_.Write("scr/cgmode.txt", "0 ev01 1100\r\n0 ev03 1102\r\n0 ev02 1101\r\n");
  engine_.state->flags[1100] = 1;
  engine_.state->flags[1101] = 1;
  std::vector<std::string> viewed;
  auto note = [&] { viewed.push_back(engine_.sprites->At(0).GetFileName()); };
  // The first group sits at (250, 120).
  steps_ = {Idle(), ClickAt(300, 150), Idle(), note, ClickAt(300, 150), Idle(), note, ClickAt(300, 150),
            Idle(), note, Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  EXPECT_EQ(viewed, (std::vector<std::string>{"cg\\ev01.bmp", "cg\\ev02.bmp", ""}));
}

// A story's message window left shown under the extras (slot 31) is covered by their background;
// the viewer hides it with the extras' own slots, so that the picture shows alone.
TEST_F(ExtrasTest, TheViewerShowsThePictureAloneAndBringsBackWhatItHid) {
  folder_.Write("scr/cgmode.txt", "0 ev01 1100\r\n");
  engine_.state->flags[1100] = 1;
  CDIBSprite& window = engine_.sprites->At(31);
  ASSERT_TRUE(window.Load("cg\\ev02.bmp"));
  window.Show(true);
  bool windowWhileViewing = true;
  bool backgroundWhileViewing = true;
  bool windowAfter = false;
  steps_ = {Idle(), ClickAt(300, 150), Idle(), [&] {
              windowWhileViewing = window.IsShown();
              backgroundWhileViewing = engine_.sprites->At(130).IsShown();
            },
            Cancel(), Idle(), [&] { windowAfter = window.IsShown(); }, Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  EXPECT_FALSE(windowWhileViewing);
  EXPECT_FALSE(backgroundWhileViewing);
  EXPECT_TRUE(windowAfter);
}

TEST_F(ExtrasTest, TheViewerFadesInFromTheGalleryAndBackOutToIt) {
  folder_.Write("scr/cgmode.txt", "0 ev01 1100\r\n0 ev02 1101\r\n");
  engine_.state->flags[1100] = 1;
  engine_.state->flags[1101] = 1;
  steps_ = {Idle(), ClickAt(300, 150), Idle(), ClickAt(300, 150), Idle(), ClickAt(300, 150), Idle(), Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  const Shows gallery = Background("cg\\_OmCgBack.bmp");
  const int opened = ExpectFade(0, [](const Seen& seen) { return seen.back.empty() && seen.view.empty(); }, gallery,
                                "opening the extras");
  const int first = ExpectFade(opened, gallery, Viewed("cg\\ev01.bmp"), "into the viewer");
  // The group's pictures follow each other at a click, without a fade between them.
  const int second = FirstPoll(first, Viewed("cg\\ev02.bmp"));
  ASSERT_GE(second, 0);
  EXPECT_EQ(seen_[static_cast<std::size_t>(second)].cover, -1);
  ExpectFade(second, Viewed("cg\\ev02.bmp"), gallery, "back to the gallery");
}

TEST_F(ExtrasTest, ARecollectionFadesOutOfItsListAndBackIntoIt) {
  folder_.Write("scr/kaisou.txt", "0 1300 kaisou1 4 100 100 200 40\r\n");
  engine_.state->flags[1300] = 1;
  WriteScript("kaisou1", "bg1 ev01\r\nwait 100\r\nkaisou_end\r\n");
  folder_.Write("cg/_Om_Ks.psd", ButtonPsd(400, 40, 3, 100, 150));
  steps_ = {Idle(), ClickAt(490, 20), Idle(), ClickAt(150, 110), Idle(), Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  const Shows list = Background("cg\\_OmKsBack.bmp");
  const Shows replay = [](const Seen& seen) { return seen.replay; };
  const int replayed = FirstPoll(0, replay);
  ASSERT_GE(replayed, 0);
  EXPECT_GT(CoverBefore(replayed, list), 200) << "the list fades out";
  const int back = ExpectFade(replayed, replay, list, "back to the list");
  EXPECT_GT(back, replayed);
}

TEST_F(ExtrasTest, LeavingTheExtrasFadesBackToTheTitleMenu) {
  auto system = MakeClearedRecord();
  system->flags[2000] = 1;
  system->checksum = system->ComputeChecksum();
  folder_.Write(SlotFileName(kSystemSlot), std::string(reinterpret_cast<const char*>(system.get()), sizeof(GameState)));
  ASSERT_TRUE(Load("menu\r\n"));
  steps_ = {Idle(), ClickAt(512 + 2 * 40 + 10, 280), Idle(), Cancel(), Idle(), ClickAt(512 + 0 * 40 + 10, 280)};
  ASSERT_TRUE(script_.Tick());
  const Shows title = Background("cg\\_MnBack.bmp");
  const Shows gallery = Background("cg\\_OmCgBack.bmp");
  const int extras = ExpectFade(0, title, gallery, "into the extras");
  ExpectFade(extras, gallery, title, "back to the title menu");
}

TEST_F(ExtrasTest, ARecollectionLeavesTheLiveStateAsItWasAndSeesItsValue) {
  engine_.state->variables[3] = 9;
  engine_.state->flags[12] = 5;
  engine_.state->flags[13] = 6;  // the play-through's flags are not copied in
  engine_.state->flags[1500] = 1;
  engine_.state->SetScriptName("day3");
  GameState::CopyName(engine_.state->music, "bgm12");  // the extras' music, which plays again after
  const std::string before = LiveBytes();
  // The replay changes its own copy, and shows what it saw through the system data.
  WriteScript("kaisou1", "A=5\r\nF12=1\r\nF1600=L\r\nF1601=F1500\r\nflag_update\r\nkaisou_end\r\nF1602=1\r\n");
  ASSERT_TRUE(RunRecollection(script_, "kaisou1", 7, false));
  EXPECT_TRUE(LiveBytes() == before);
  auto system = MakeClearedRecord();
  const std::string written = folder_.Read(SlotFileName(kSystemSlot));
  ASSERT_EQ(written.size(), sizeof(GameState));
  std::memcpy(static_cast<void*>(system.get()), written.data(), written.size());
  EXPECT_EQ(system->flags[1600], 7);
  EXPECT_EQ(system->flags[1601], 1);  // the live global flags were copied in
  EXPECT_EQ(system->flags[1602], 0);  // kaisou_end ended it
  EXPECT_EQ(system->flags[13], 0);
  EXPECT_EQ(replayHost_.shownStates, (std::vector<bool>{true, false}));
  EXPECT_TRUE(engine_.titleMenuActive);
}

TEST_F(ExtrasTest, ChangeEndsARecollectionWhileChangeKaisouJumps) {
  WriteScript("kaisou1", "F1600=1\r\nchange_kaisou kaisou2\r\nF1603=1\r\n");
  WriteScript("kaisou2", "F1601=1\r\nflag_update\r\nchange kaisou3\r\nF1602=1\r\nflag_update\r\n");
  WriteScript("kaisou3", "F1604=1\r\nflag_update\r\n");
  ASSERT_TRUE(RunRecollection(script_, "kaisou1", 0, false));
  auto system = MakeClearedRecord();
  const std::string written = folder_.Read(SlotFileName(kSystemSlot));
  std::memcpy(static_cast<void*>(system.get()), written.data(), std::min(written.size(), sizeof(GameState)));
  EXPECT_EQ(system->flags[1600], 1);
  EXPECT_EQ(system->flags[1601], 1);
  EXPECT_EQ(system->flags[1603], 0);  // change_kaisou jumped
  EXPECT_EQ(system->flags[1602], 0);  // change ended the replay
  EXPECT_EQ(system->flags[1604], 0);
}

// The menu item "メニューに戻る(&R)" and the window's exit icon ask the running wait to leave.
TEST_F(ExtrasTest, LeavingTheReplayAtAWaitEndsItThere) {
  WriteScript("kaisou1", "window 0 0 400 800 200 24 16 30 5 NULL 0 0\r\nauto_ret_off\r\n"
                         "\x82\xa0\x82\xa2\x82\xa4\r\nret\r\nF1600=1\r\nflag_update\r\n");
  bool waited = false;
  // A wait that went on would take the click and run the lines after it.
  host_.onPoll = [&] {
    if (!engine_.waitingForInput) return;
    if (waited) return engine_.input.SetInput(kInputAdvance, true);
    waited = true;
    engine_.requests.leaveReplay = true;
  };
  ASSERT_TRUE(RunRecollection(script_, "kaisou1", 0, false));
  EXPECT_TRUE(waited);
  EXPECT_FALSE(folder_.Exists(SlotFileName(kSystemSlot)));  // nothing after the wait ran
  EXPECT_FALSE(engine_.requests.leaveReplay);
  EXPECT_EQ(replayHost_.shownStates, (std::vector<bool>{true, false}));
}

TEST_F(ExtrasTest, TheRecollectionListPlaysAnUnlockedSceneAndComesBack) {
  folder_.Write("scr/kaisou.txt", "0 1300 kaisou1 4 100 100 200 40\r\n1 1301 kaisou2 0 100 200 200 40\r\n");
  engine_.state->flags[1300] = 1;
  WriteScript("kaisou1", "F1600=L\r\nflag_update\r\nkaisou_end\r\n");
  std::string list;
  // The extras open on the gallery; the second tab (382 + ...) is the recollection.
  folder_.Write("cg/_Om_Ks.psd", ButtonPsd(400, 40, 3, 100, 150));
  steps_ = {Idle(), ClickAt(490, 20), Idle(), ClickAt(150, 110), Idle(),
            [&] { list = engine_.sprites->At(130).GetFileName(); }, Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  EXPECT_EQ(list, "cg\\_OmKsBack.bmp");
  const std::string written = folder_.Read(SlotFileName(kSystemSlot));
  ASSERT_EQ(written.size(), sizeof(GameState));
  EXPECT_EQ(static_cast<int>(written[offsetof(GameState, flags) + 1600]), 4);
}

// The page keys turn the list like the wheel, in normal mode too, where they latch no wheel; down
// goes forward.
TEST_F(ExtrasTest, PageKeysTurnTheRecollectionList) {
  // Entry 0 on page 1 is 200 wide, entry 16 on page 2 120 wide; both come to slot 150.
  folder_.Write("scr/kaisou.txt", "0 1300 kaisou1 0 100 100 200 40\r\n16 1301 kaisou2 0 100 200 120 40\r\n");
  folder_.Write("cg/_OmKs2.psd", ButtonPsd(800, 600, 3, 0, 800));
  folder_.Write("cg/_Om_Ks.psd", ButtonPsd(400, 40, 3, 100, 150));
  std::vector<int> widths;
  const auto note = [&] {
    const auto* entry = engine_.sprites->At(150).GetSurface();
    widths.push_back(entry != nullptr ? entry->GetWidth() : 0);
  };
  const auto press = [&](std::uint32_t key) { return [this, key] { engine_.input.SetInput(key, true); }; };
  steps_ = {Idle(),          ClickAt(490, 20), Idle(), note, press(kInputPageDownKey), Idle(), note,
            press(kInputPageUpKey), Idle(), note, Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  EXPECT_EQ(widths, (std::vector<int>{200, 120, 200}));
}

// Tab goes round the four screens from the gallery, Shift+Tab back, with no pointer.
TEST_F(ExtrasTest, TabAndShiftTabGoRoundTheExtrasScreens) {
  std::vector<std::string> backgrounds;
  const auto note = [&] { backgrounds.push_back(engine_.sprites->At(130).GetFileName()); };
  const auto press = [&](std::uint32_t key) { return [this, key] { engine_.input.SetInput(key, true); }; };
  steps_ = {Idle(), note, press(kInputTabKey), Idle(), note, press(kInputTabKey), Idle(), note,
            press(kInputTabKey), Idle(), note, press(kInputTabKey), Idle(), note,
            press(kInputBackTabKey), Idle(), note, Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  EXPECT_EQ(backgrounds, (std::vector<std::string>{"cg\\_OmCgBack.bmp", "cg\\_OmKsBack.bmp", "cg\\_OmMuBack.bmp",
                                                   "cg\\_OmVoBack.bmp", "cg\\_OmCgBack.bmp", "cg\\_OmVoBack.bmp"}));
}

TEST_F(ExtrasTest, TheTitleMenusExtrasEntryOpensTheExtrasOnlyWithF2000) {
  for (const bool extras : {false, true}) {
    engine_.state->flags[2000] = extras ? 1 : 0;
    // The title menu reads the system data: it carries F2000 there.
    auto system = MakeClearedRecord();
    system->flags[2000] = extras ? 1 : 0;
    system->checksum = system->ComputeChecksum();
    folder_.Write(SlotFileName(kSystemSlot), std::string(reinterpret_cast<const char*>(system.get()), sizeof(GameState)));
    ASSERT_TRUE(Load("menu\r\n"));
    std::string screen;
    step_ = 0;
    steps_ = {Idle(), ClickAt(512 + 2 * 40 + 10, 280), Idle(),
              [&] { screen = engine_.sprites->At(130).GetFileName(); }, Cancel(), Idle(),
              ClickAt(512 + 0 * 40 + 10, 280)};
    ASSERT_TRUE(script_.Tick());
    EXPECT_EQ(screen, extras ? "cg\\_OmCgBack.bmp" : "cg\\_MnBack.bmp") << extras;
  }
}

TEST_F(ExtrasTest, PlayGoesOnAfterTheMenuWhenANewGameStarts) {
  ASSERT_TRUE(Load("menu\r\nA=3\r\n"));
  // A menu opened again would meet the closing window instead of going on.
  steps_ = {Idle(), ClickAt(512 + 10, 280), [this] { host_.closing = true; }};
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(Variable('A'), 3);
}

// The music tab is the third of the strip at (382, 6); the track at (300, 200), stop at (352, 529).
TEST_F(ExtrasTest, TheMusicRoomPlaysAnUnlockedTrackAndStopsItAndTheExtrasMusicComesBack) {
  folder_.Write("scr/music.txt", "0 m1 1400 300 200\r\n1 m2 1401 300 300\r\n");
  engine_.state->flags[1400] = 1;
  for (const char* sound : {"wav/m1.wav", "wav/m2.wav", "wav/bgm12.wav", "wav/bgm00.wav"}) {
    folder_.Write(sound, soundtest::PcmWave(1, 44100, 16, std::string(44100, '\x03')));
  }
  folder_.Write("cg/_Om_Mu.psd", ButtonPsd(400, 40, 3, 200, 290));
  folder_.Write("cg/_OmMu00.psd", ButtonPsd(200, 40, 2, 0, 200));
  folder_.Write("cg/_OmMu01.psd", ButtonPsd(200, 40, 2, 0, 200));
  folder_.Write("cg/_OmMuStop.psd", ButtonPsd(100, 40, 2, 0, 100));
  CDSB& music = (*engine_.channels)[0];
  std::string playing;
  bool lockedShown = true;
  int playingCell = -1;
  int fadeStep = 0;
  steps_ = {Idle(), ClickAt(632, 20), Idle(), [&] { lockedShown = engine_.sprites->At(151).GetSurface() != nullptr; },
            ClickAt(400, 220), Idle(), [&] {
              playing = music.GetName();
              playingCell = engine_.sprites->At(150).GetFrame();
            },
            ClickAt(400, 545), Idle(), [&] { fadeStep = music.GetFadeStep(); }, Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  EXPECT_FALSE(lockedShown);
  EXPECT_NE(playing.find("m1"), std::string::npos) << playing;
  EXPECT_EQ(playingCell, 1);
  EXPECT_EQ(fadeStep, -5);
  EXPECT_NE(music.GetName().find("bgm00"), std::string::npos) << music.GetName();  // the title's again
}

// A track whose sound the game lacks is told once, captioned with the table that names it, however
// often it is clicked; it plays nothing and is not highlighted.
TEST_F(ExtrasTest, AMissingTrackIsToldOnce) {
  folder_.Write("scr/music.txt", "0 nosuch 1400 300 200\r\n");
  engine_.state->flags[1400] = 1;
  for (const char* sound : {"wav/bgm12.wav", "wav/bgm00.wav"}) {
    folder_.Write(sound, soundtest::PcmWave(1, 44100, 16, std::string(44100, '\x03')));
  }
  folder_.Write("cg/_Om_Mu.psd", ButtonPsd(400, 40, 3, 200, 290));
  folder_.Write("cg/_OmMu00.psd", ButtonPsd(200, 40, 2, 0, 200));
  folder_.Write("cg/_OmMuStop.psd", ButtonPsd(100, 40, 2, 0, 100));
  int cell = -1;
  int hoveredCell = -1;
  const auto pointOff = [this] {
    host_.mouseX = 10;
    host_.mouseY = 590;
  };
  steps_ = {Idle(), ClickAt(632, 20), Idle(), ClickAt(400, 220), Idle(), ClickAt(400, 220), Idle(),
            [&] { hoveredCell = engine_.sprites->At(150).GetFrame(); }, pointOff, Idle(),
            [&] { cell = engine_.sprites->At(150).GetFrame(); }, Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(platform_.MessageBoxes()[0].request.caption, "scr/music.txt");
  EXPECT_TRUE(Reported("wav\\nosuch.wav"));
  EXPECT_EQ(hoveredCell, 1) << "the entry under the pointer is lit";
  EXPECT_EQ(cell, 0) << "the track that could not play is not lit once the pointer leaves";
}

// The voice tab is the fourth of the strip at (382, 6); entry 0 at (400, 150), stop at (177, 223).
TEST_F(ExtrasTest, TheVoiceRoomPlaysAVoiceOnceAndStopsIt) {
  folder_.Write("scr/voice.txt", "0 v1 1500 400 150\r\n");
  engine_.state->flags[1500] = 1;
  for (const char* sound : {"wav/v1.wav", "wav/bgm12.wav", "wav/bgm00.wav"}) {
    folder_.Write(sound, soundtest::PcmWave(1, 44100, 16, std::string(441000, '\x03')));
  }
  folder_.Write("cg/_Om_Vo.psd", ButtonPsd(400, 40, 3, 300, 390));
  folder_.Write("cg/_OmVoPlay.psd", ButtonPsd(100, 30, 2, 0, 100));
  folder_.Write("cg/_OmVoStop.psd", ButtonPsd(100, 30, 2, 0, 100));
  CDSB& voice = (*engine_.channels)[4];
  bool playing = false;
  std::string name;
  bool stopped = false;
  int cellAfterStop = -1;
  steps_ = {Idle(), ClickAt(720, 20), Idle(), ClickAt(420, 160), Idle(), [&] {
              playing = voice.IsPlaying();
              name = voice.GetName();
            },
            ClickAt(200, 235), Idle(), [&] {
              stopped = !voice.IsPlaying();
              cellAfterStop = engine_.sprites->At(150).GetFrame();
            },
            Cancel()};
  ASSERT_TRUE(RunExtras(script_));
  EXPECT_TRUE(playing);
  EXPECT_NE(name.find("v1"), std::string::npos) << name;
  EXPECT_TRUE(stopped);
  EXPECT_EQ(cellAfterStop, 0);
}

class AffectionTest : public ExtrasTest {
 protected:
  AffectionTest() {
    for (const char* name : {"_KoNa", "_KoCu", "_KoYu", "_KoSh", "_KoPara", "_KoPara2", "_KoClose"}) {
      folder_.Write(std::string("cg/") + name + ".psd", ButtonPsd(40, 20, 10, 0, 40));
    }
    folder_.Write("wav/se1000.wav", soundtest::PcmWave(1, 44100, 16, std::string(44100, '\x03')));
    engine_.settings.koukando.alpha = 100;
  }
  CDIBSprite& Strip() { return engine_.sprites->At(62); }
  bool SoundLoaded() { return (*engine_.channels)[3].HasSound(); }
};

TEST_F(AffectionTest, OffItDoesNothingAndTheQuietRefreshHasNoSound) {
  ASSERT_TRUE(Load("koukando_disp 1\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Strip().GetSurface(), nullptr);
  EXPECT_FALSE(SoundLoaded());

  engine_.state->flags[kAffectionModeFlag] = 1;
  engine_.state->flags[101] = 3;
  ASSERT_TRUE(Load("koukando_disp 0\r\n"));
  ASSERT_TRUE(RunToEnd());
  ASSERT_NE(Strip().GetSurface(), nullptr);
  EXPECT_EQ(Strip().GetOpacity(), 100);
  EXPECT_FALSE(SoundLoaded());

  ASSERT_TRUE(Load("koukando_disp 2\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Strip().GetOpacity(), 255);
  EXPECT_TRUE(SoundLoaded());

  engine_.state->flags[kAffectionModeFlag] = 2;
  ASSERT_TRUE(Load("koukando_disp 0\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Strip().GetSurface(), nullptr);
  EXPECT_EQ(engine_.sprites->At(64).GetSurface(), nullptr);
}

TEST(AffectionLevelTest, TwoCellsALevelUpToTheTopPair) {
  EXPECT_EQ(AffectionLevelCell(1, true), 0);
  EXPECT_EQ(AffectionLevelCell(1, false), 1);
  EXPECT_EQ(AffectionLevelCell(5, true), 8);
  EXPECT_EQ(AffectionLevelCell(9, false), 9);
}

TEST_F(ExtrasTest, MapEndingAndKaisouEndDoNothingInPlay) {
  ASSERT_TRUE(Load("map\r\nending good\r\nkaisou_end\r\nA=1\r\n"));
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('A'), 1);
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace halcyra
