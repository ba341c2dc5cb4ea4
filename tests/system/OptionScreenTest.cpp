/*
 * Checks the option screen at three levels. The slider arithmetic turns values into knob places
 * and back, and slider values into message speeds. The layout parser handles both the layout file
 * and the built-in layout. The running screen is driven by queued steps through a recording host.
 * OptionScreenTest writes small pictures under the names the screen loads and sets a two-character
 * table. It then hooks the host poll so that each poll runs the next queued step. Every test's
 * steps end by leaving the screen.
 */
#include "system/OptionScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/CharacterTable.h"
#include "system/GameScreenMark.h"
#include "system/OptionLayout.h"
#include "system/PlayerScreenHost.h"
#include "tests/support/ScriptFixture.h"
#include "tests/system/ScreenPictures.h"

namespace halcyra {
namespace {

// A grows-left knob sits at left + 255 - value, so value 10 gives 440 + 245. A grows-right knob
// sits at left + value. A character slider spans 216 places at value * 215 / 255, so 128 gives
// 27520 / 255 = 107. Values outside 0 to 255 clamp: 300 is placed like 255 and -7 like 0.
TEST(OptionSliders, KnobPlacesFollowTheirScales) {
  // Sliders with their left edge at 440: the 256-place scales have their origin at 444.
  const struct {
    SliderScale scale;
    int value;
    int knobX;
  } cases[] = {
      {SliderScale::kGrowsLeft, 0, 444 + 251},   {SliderScale::kGrowsLeft, 10, 444 - 10 + 251},
      {SliderScale::kGrowsLeft, 255, 444 - 4},   {SliderScale::kGrowsRight, 0, 444 - 4},
      {SliderScale::kGrowsRight, 128, 444 + 124}, {SliderScale::kGrowsRight, 255, 444 + 251},
      {SliderScale::kCharacter, 0, 440},         {SliderScale::kCharacter, 128, 440 + 128 * 215 / 255},
      {SliderScale::kCharacter, 255, 440 + 215}, {SliderScale::kGrowsLeft, 300, 444 - 4},
      {SliderScale::kCharacter, -7, 440},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KnobX(c.scale, 440, c.value), c.knobX) << static_cast<int>(c.scale) << " " << c.value;
  }
}

// Every knob place on a slider reads back as a value that puts the knob on that same place. The
// two 256-place scales also round-trip every value, but the character scale packs 256 values into
// 216 places, so only its places round-trip.
TEST(OptionSliders, EveryKnobPlaceReadsBackAsTheValueThatPutsTheKnobThere) {
  for (const auto& [scale, places] : {std::pair(SliderScale::kGrowsLeft, 256), std::pair(SliderScale::kGrowsRight, 256),
                                      std::pair(SliderScale::kCharacter, 216)}) {
    for (int x = 100; x < 100 + places; ++x) {
      const int value = SliderValue(scale, 100, x);
      EXPECT_GE(value, 0);
      EXPECT_LE(value, 255);
      EXPECT_EQ(KnobX(scale, 100, value), x) << static_cast<int>(scale);
    }
    // Beyond its ends a knob reads as the end's value.
    EXPECT_EQ(SliderValue(scale, 100, 50), SliderValue(scale, 100, 100));
    EXPECT_EQ(SliderValue(scale, 100, 900), SliderValue(scale, 100, 100 + places - 1));
  }
  for (int value = 0; value <= 255; ++value) {
    EXPECT_EQ(SliderValue(SliderScale::kGrowsLeft, 0, KnobX(SliderScale::kGrowsLeft, 0, value)), value);
    EXPECT_EQ(SliderValue(SliderScale::kGrowsRight, 0, KnobX(SliderScale::kGrowsRight, 0, value)), value);
  }
}

TEST(OptionSliders, TheMessageSpeedSpansTheWholeSliderInEvenSteps) {
  // The expected speeds are the even step nearest to slider * 16 / 255. For example, 159 gives
  // 9.98 and so 10, 239 gives 14.996 and so 14, and 240 gives 15.06 and so 16. Out-of-range
  // sliders clamp.
  const std::pair<int, int> cases[] = {{0, 0},     {15, 0},    {16, 2},   {127, 8},  {128, 8},
                                       {159, 10},  {239, 14},  {240, 16}, {255, 16}, {300, 16}, {-3, 0}};
  for (const auto& [slider, speed] : cases) EXPECT_EQ(SpeedSetting(slider), speed) << slider;
  for (int speed = 0; speed <= 16; speed += 2) {
    EXPECT_EQ(SpeedSetting(SpeedSliderValue(speed)), speed) << speed;
  }
  // Speed 0 sits at slider 0 and speed 16 at 255. Speeds above 16 clamp to 255.
  EXPECT_EQ(SpeedSliderValue(0), 0);
  EXPECT_EQ(SpeedSliderValue(16), 255);
  EXPECT_EQ(SpeedSliderValue(40), 255);
}

TEST(OptionLayoutFile, PlacesNamedControlsAndNamesEveryBrokenLine) {
  OptionLayout layout;
  // The built-in rect of 1.font is taken before parsing. Every 1.font line below is refused, so it
  // must stay unchanged.
  const OptionRect builtInFont = layout.Find("1.font")->rect;
  std::vector<std::pair<int, TableFault>> badLines;
  layout.Parse("; the option screen\r\n"
               "ok 600 500 100 50\r\n"
               "\r\n"
               "unknown 1 2 3 4\r\n"                      // 4: no such control
               "1.font 1 2 3\r\n"                         // 5: a word short
               "1.font 700 500 200 50\r\n"                // 6: beyond the right edge
               "1.font -1 0 10 10\r\n"                    // 7: left of the screen
               "1.font a 0 10 10\r\n"                     // 8: not a number
               "1.font 10 10 10 10 mir0001\r\n"           // 9: a voice for a button without one
               "3.1.sample1 540 80 36 20 ../voice\r\n"    // 10: a voice name with a folder
               "3.1.sample1 540 80 36 20 averyveryverylongvoicename\r\n"  // 11: too long
               "3.2.sample2 590 120 36 20 ayl0002   ; Aila\r\n"
               "2.bgm 200 130 266 24\r\n",
               [&](int number, std::string_view, TableFault fault) { badLines.push_back({number, fault}); });
  using enum TableFault;
  EXPECT_EQ(badLines, (std::vector<std::pair<int, TableFault>>{
                          {4, kUnknownName}, {5, kForm}, {6, kRange}, {7, kRange}, {8, kForm}, {9, kForm},
                          {10, kForm}, {11, kForm}}));
  EXPECT_EQ(layout.Find("ok")->rect, (OptionRect{600, 500, 100, 50}));
  EXPECT_EQ(layout.Find("1.font")->rect, builtInFont);
  // Text after ';' on a line is not part of the voice name.
  EXPECT_EQ(layout.Find("3.2.sample2")->voice, "ayl0002");
  // Both sample1 lines are refused, so its voice stays empty.
  EXPECT_EQ(layout.Find("3.1.sample1")->voice, "");
  EXPECT_EQ(layout.At(2, 50), layout.Find("2.bgm"));
  EXPECT_EQ(layout.At(3, 1), layout.Find("ok"));
}

// Every built-in control lies inside 800 by 600. No two controls that can be shown together
// overlap, and a page of 0 counts as sharing every page.
TEST(OptionLayoutFile, TheBuiltInLayoutFitsTheScreenWithoutOverlaps) {
  const OptionLayout layout;
  const std::vector<OptionControl>& controls = layout.Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const OptionRect& a = controls[i].rect;
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= 800 && a.y + a.height <= 600) << controls[i].name;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const OptionRect& b = controls[j].rect;
      const bool samePage = controls[i].page == 0 || controls[j].page == 0 || controls[i].page == controls[j].page;
      const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
      EXPECT_FALSE(samePage && overlap) << controls[i].name << " " << controls[j].name;
    }
  }
}

// A host that records the windowed state and the number of settings writes, and lets a test answer
// the return-to-title question through onTitle.
class RecordingHost final : public PlayerScreenHost {
 public:
  bool AskComment(std::string&) override { return true; }
  void CloseProgram() override {}
  void ShowReplayExit(bool) override {}
  // With no onTitle set, the question leaves everything unchanged.
  void AskReturnToTitle() override {
    if (onTitle) onTitle();
  }
  bool IsWindowed() const override { return windowed; }
  void SetWindowed(bool on) override { windowed = on; }
  bool WriteSettings() override {
    ++settingsWritten;
    return true;
  }

  bool windowed = true;
  int settingsWritten = 0;
  std::function<void()> onTitle;
};

// The screen on the built-in layout with small pictures of the demo's sizes.
class OptionScreenTest : public testing::ScriptFixture {
 protected:
  // The pictures give the screen something to load under each name it asks for. onPoll runs one
  // queued step per poll, so each step acts on the screen as it stands after the previous input.
  OptionScreenTest() {
    OpenScene();
    OpenText();
    AttachPlayerScreenHost(&host);
    for (int page = 1; page <= 3; ++page) {
      folder_.Write("cg/_Op" + std::to_string(page) + "Back.bmp", testing::BlackBmp(800, 600));
      folder_.Write("cg/_Op_Page" + std::to_string(page) + ".psd", testing::ButtonPsd(140, 36, 3, 0, 140));
    }
    folder_.Write("cg/_Op_Ok.psd", testing::ButtonPsd(120, 40, 2, 0, 120));
    for (const char* check : {"_Op_Check", "_Op2Check"}) {
      folder_.Write(std::string("cg/") + check + ".psd", testing::ButtonPsd(24, 24, 2, 0, 24));
    }
    folder_.Write("cg/_Op_Slide.psd", testing::ButtonPsd(10, 24, 1, 0, 10));
    folder_.Write("cg/_Op3Slide.psd", testing::ButtonPsd(10, 20, 1, 0, 10));
    for (const char* button : {"_Op1Font", "_Op1Title", "_Op1End", "_Op1Name"}) {
      folder_.Write(std::string("cg/") + button + ".psd", testing::ButtonPsd(120, 36, 2, 0, 120));
    }
    // Two characters, A and B, show up on page 3. B's settings are checked at index 1.
    CharacterTable::SetGameTable({{"A", true, 255, {"aaa"}}, {"B", true, 200, {"bbb"}}});
    host_.onPoll = [this] {
      if (step_ < steps_.size()) steps_[step_++]();
    };
  }
  // Detaches the host and empties the character table, so later tests do not see this screen's
  // setup.
  ~OptionScreenTest() override {
    AttachPlayerScreenHost(nullptr);
    CharacterTable::SetGameTable({});
  }

  // A click is a pointer place plus the advance input.
  std::function<void()> Click(int x, int y) {
    return [this, x, y] {
      host_.mouseX = x;
      host_.mouseY = y;
      engine_.input.SetInput(kInputAdvance, true);
    };
  }
  std::function<void()> Leave() {
    return [this] { engine_.input.SetInput(kInputCancel, true); };
  }

  RecordingHost host;
  std::vector<std::function<void()>> steps_;
  std::size_t step_ = 0;
};

TEST_F(OptionScreenTest, SlidersAndChecksSetTheirSettingsAndLeavingWritesThem) {
  Settings& settings = engine_.settings;
  // The read-text setting starts on, so the dim-read-text check can be seen turning it off.
  settings.message.readed = true;
  // Knobs are 10 wide: the pointer takes the knob by its middle.
  steps_ = {Click(440 + 5, 140),           // page 1 speed grows left: the left end is 16
            Click(536 + 5, 140),           // place 96 reads 159, the nearest step 10
            Click(440 + 200 + 5, 180),     // window opacity grows right: 200
            Click(72, 222),                // dim read text off
            Click(232, 142),               // full screen
            Click(270, 30),                // page 2
            Click(200 + 80 + 5, 140),      // music volume 80
            Click(72, 142),                // music off
            Click(192, 352),               // guide voice 1
            Click(430, 30),                // page 3
            Click(290 + 107 + 5, 130),     // B's volume: place 107 reads 127
            Click(252, 130),               // B's voice off
            Leave()};
  // Leaving by cancel makes OptionScreen return false.
  EXPECT_FALSE(OptionScreen(script_));
  // The second speed click replaces the 16 set by the first.
  EXPECT_EQ(settings.message.speed, 10);
  EXPECT_EQ(settings.window.alpha, 200);
  EXPECT_FALSE(settings.message.readed);
  EXPECT_FALSE(host.windowed);
  EXPECT_EQ(settings.volume.bgm, 80);
  EXPECT_FALSE(settings.volume.bgmOn);
  EXPECT_TRUE(settings.voice.guide);
  EXPECT_EQ(settings.voice.guideNo, 1);
  EXPECT_EQ(settings.charaVolume[1], 127);
  EXPECT_FALSE(settings.charaVoice[1]);
  EXPECT_TRUE(settings.charaVoice[0]);
  // Leaving writes the settings once, not once per change.
  EXPECT_EQ(host.settingsWritten, 1);
  // Sprite slot 230 is empty again once the screen has closed.
  EXPECT_EQ(engine_.sprites->At(230).GetSurface(), nullptr);
}

// The page buttons live in sprite slots 231 to 233, with frame 2 for the shown page and 0 for the
// others. The controls of the shown page fill slots from 236.
TEST_F(OptionScreenTest, PageButtonsShowTheirPageAndHideTheSceneMeanwhile) {
  CDIBSprite& scene = engine_.sprites->At(10);
  scene.Load("cg\\_Op1Back.bmp");
  scene.Show(true);
  std::vector<std::vector<int>> pageCells;
  std::vector<int> controlsShown;
  bool sceneHidden = false;
  auto note = [&] {
    pageCells.push_back({engine_.sprites->At(231).GetFrame(), engine_.sprites->At(232).GetFrame(),
                         engine_.sprites->At(233).GetFrame()});
    int shown = 0;
    for (int slot = 236; slot < 300; ++slot) shown += engine_.sprites->At(slot).GetSurface() != nullptr ? 1 : 0;
    controlsShown.push_back(shown);
    sceneHidden = !scene.IsShown();
  };
  // The final click closes the screen, since OptionScreen returns after it.
  steps_ = {note, Click(270, 30), note, Click(430, 30), note, Click(110, 30), note, Click(700, 560)};
  EXPECT_FALSE(OptionScreen(script_));
  EXPECT_EQ(pageCells, (std::vector<std::vector<int>>{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 0}}));
  // Page 1: 16 controls; page 2: 19; page 3: two characters without sample voices, check and
  // slider each (their names are text).
  EXPECT_EQ(controlsShown, (std::vector<int>{16, 19, 6, 16}));
  // The scene was hidden at some note while the screen was open, and is shown again once the
  // screen has closed.
  EXPECT_TRUE(sceneHidden);
  EXPECT_TRUE(scene.IsShown());
}

// While the screen runs the right button is the cancel input, not the context menu's.
TEST_F(OptionScreenTest, TheScreenIsMarkedAsAGameScreenWhileItRuns) {
  bool markedWhileOpen = false;
  // The first step reads the mark while the screen runs; Leave then closes it.
  steps_ = {[&] { markedWhileOpen = GameScreenMark::ScreenOpen(); }, Leave()};
  EXPECT_FALSE(OptionScreen(script_));
  EXPECT_TRUE(markedWhileOpen);
  EXPECT_FALSE(GameScreenMark::ScreenOpen());
}

// The title button leaves the screen once the player said yes, and tells the caller so; a no
// keeps the screen open.
TEST_F(OptionScreenTest, TheTitleButtonLeavesOnlyWhenTheReturnWasConfirmed) {
  // When confirmed, the screen returns at the title click itself, so the sprite check never runs
  // and step_ stays at 1. When refused, the check sees the screen still open and Leave is needed,
  // which brings step_ to 3.
  for (const bool confirmed : {true, false}) {
    host_.titleRequested = false;
    host.onTitle = [&] { host_.titleRequested = confirmed; };
    bool openAfterTitle = false;
    steps_ = {Click(200 + 60, 418), [&] { openAfterTitle = engine_.sprites->At(230).GetSurface() != nullptr; },
              Leave()};
    // step_ is reset so the second round runs its steps from the start.
    step_ = 0;
    EXPECT_EQ(OptionScreen(script_), confirmed);
    EXPECT_EQ(openAfterTitle, !confirmed);
    EXPECT_EQ(step_, confirmed ? 1u : 3u);
  }
}

TEST_F(OptionScreenTest, ABrokenLayoutLineIsReportedWithItsNumberAndTheRestIsUsed) {
  // The second line is two words short. The first line still sets ok, and the message box quotes
  // the broken line under the file's path.
  folder_.Write("scr/option.txt", "ok 10 10 100 40\r\nok 10 10\r\n");
  const OptionLayout layout = ReadOptionLayout(script_);
  EXPECT_EQ(layout.Find("ok")->rect, (OptionRect{10, 10, 100, 40}));
  ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
  EXPECT_EQ(platform_.MessageBoxes()[0].request.caption, "scr/option.txt");
  EXPECT_NE(Boxes()[0].find("ok 10 10"), std::string::npos) << Boxes()[0];
}

}  // namespace
}  // namespace halcyra
