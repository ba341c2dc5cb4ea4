/*
 * Tests the option dialog form against a scripted fixture. Each test fills the engine settings,
 * builds the form into a Dialog through Open and moves controls page by page as a player would. It
 * then presses OK, Cancel or Default and checks the engine settings, the halcyra.ini in the test
 * folder, sprites, sound channels and the calls FakeHost recorded. Tests that reopen the form
 * within one test first swap in empty pages and clear the buttons, so each build starts from a
 * dialog with no pages or buttons. Written reloads the settings file from disk, so it sees only
 * what OK actually saved.
 */
#include "app/TOptionForm.h"

#include <gtest/gtest.h>

#include <string>

#include "app/DialogTexts.h"
#include "config/CharacterTable.h"
#include "config/IniFile.h"
#include "media/SoundChannels.h"
#include "platform/speech/SelfVoicing.h"
#include "platform/text/ShiftJis.h"
#include "scenario/LayerModel.h"
#include "scenario/ParticleEffect.h"
#include "script/MessagePage.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/IgnoredEvents.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

// Records host requests instead of acting on them, so tests can tell which changes apply at OK and
// which apply at once. appliedDisplay keeps each ApplyDisplayMode argument in call order, so a
// Default followed by a Cancel shows up as two entries.
class FakeHost : public OptionFormHost {
 public:
  bool IsWindowMode() const override { return windowMode; }
  void ApplyDisplayMode(bool windowed) override { appliedDisplay.push_back(windowed); }
  void ApplyCursor() override { ++cursorApplied; }
  void ApplyScreenScaling() override { ++scalingApplied; }
  void RedrawScreen() override { ++redraws; }
  void ApplyLanguage() override { ++languageApplied; }

  // IsWindowMode reports this value; one test sets it false and expects Display/Window to be
  // written as 0.
  bool windowMode = true;
  std::vector<bool> appliedDisplay;
  int cursorApplied = 0;
  int scalingApplied = 0;
  int redraws = 0;
  int languageApplied = 0;
};

class TOptionFormTest : public testing::ScriptFixture {
 protected:
  // Two refresh rates with index 0 give CbRefresh two entries, so tests can choose index 1 and
  // expect 75 Hz.
  TOptionFormTest() {
    OpenSound();
    OpenScene();
    engine_.settings.refreshRates = {60, 75};
    engine_.settings.refreshRateIndex = 0;
  }
  // Some tests install a cast through a static table; emptying it here keeps that cast out of
  // later tests.
  ~TOptionFormTest() override { CharacterTable::SetGameTable({}); }

  // Each call replaces form_, destroying the previous form, and builds into dialog_. The settings
  // file, Default.ini and the folder all live in the test folder.
  TOptionForm& Open() {
    form_ = std::make_unique<TOptionForm>(engine_, platform_, paints_, host_,
                                          OptionFormFiles{folder_.File("halcyra.ini"),
                                                          folder_.File("Default.ini"),
                                                          folder_.Path().string()});
    form_->Build(dialog_);
    return *form_;
  }
  DialogControl& Control(const char* name) { return *dialog_.Find(name); }
  // The fallback -9999 is a value no case expects, so a key OK failed to write shows up as a
  // mismatch. Load must succeed, so a missing file fails the test.
  int Written(const char* section, const char* key, int fallback = -9999) {
    IniFile ini;
    EXPECT_TRUE(ini.Load(folder_.File("halcyra.ini")));
    return ini.ReadInteger(section, key, fallback);
  }
  // The setting's control moved as the player would: its page shown first.
  void Set(const char* page, const char* name, int value) {
    ASSERT_TRUE(dialog_.SelectPage(page)) << page;
    ASSERT_TRUE(dialog_.SetValue(name, value)) << name;
  }

  FakeHost host_;
  testing::IgnoredEvents paints_;
  Dialog dialog_;
  std::unique_ptr<TOptionForm> form_;
};

TEST_F(TOptionFormTest, ControlsShowTheirSettingsAsTheDialogEncodesThem) {
  Settings& settings = engine_.settings;
  settings.message.speed = 300;  // set by hand beyond its range: the track bar shows its end
  settings.effect.speed = -7;
  settings.window.alpha = 99;
  settings.volume.pan = 40;
  settings.skip.voice = true;
  settings.skip.charWait = 120;
  settings.refreshRateIndex = 1;
  Open();
  // Track bars show the encoded value, not the raw setting.
  EXPECT_EQ(Control("TbMsgSpeed").value, 16);
  EXPECT_EQ(Control("TbAutoCharWait").value, 120);
  EXPECT_EQ(Control("TbAutoCharWait").unit, "ms");
  // Both speeds grow to the right, as the option screen's do; the auto wait reads in ms.
  EXPECT_TRUE(Control("TbMsgSpeed").reversed);
  EXPECT_TRUE(Control("TbEffectSpeed").reversed);
  // The label is computed from the setting: a wait of 10 reads 10 * 19 + 100 = "290 ms".
  EXPECT_EQ(TrackBarValueText(Control("TbAutoWait")),
            std::to_string(settings.skip.wait * 19 + 100) + " ms");
  // The effect speed is kept negative and shown as its magnitude: -7 shows 7.
  EXPECT_EQ(Control("TbEffectSpeed").value, 7);
  EXPECT_EQ(Control("TbAlpha").value, 99);
  // The pan is the game's to set, shown as the settings file holds it.
  EXPECT_EQ(Control("TbPan").value, 40);
  // The pan bar shows its value but is disabled.
  EXPECT_FALSE(Control("TbPan").enabled);
  EXPECT_EQ(Control("CbAutoVoice").value, 1);
  // refreshRateIndex 1 selects the second item, which lists 75 Hz.
  EXPECT_EQ(Control("CbRefresh").value, 1);
  EXPECT_EQ(ShiftJisToUtf8(Control("CbRefresh").items[1]), "75 Hz");
  EXPECT_EQ(ShiftJisToUtf8(dialog_.caption), "設定");
}

TEST_F(TOptionFormTest, EachPageWritesBackItsSettingsOnOk) {
  struct Case {
    const char* page;
    const char* control;
    int value;
    const char* section;
    const char* key;
    int written;
  };
  // Most rows write what was set. TbEffectSpeed 3 writes -3, the negation seen on display.
  // CbRefresh index 1 writes 75, the rate itself, not the index.
  const Case cases[] = {
      {"TsMessage", "TbMsgSpeed", 9, "Message", "Speed", 9},
      {"TsMessage", "RgMojiType", 1, "Message", "MojiType", 1},
      {"TsSkip", "TbSkipWait", 200, "Skip2", "Wait", 200},
      {"TsAuto", "CbAutoEffect", 1, "Skip", "Effect", 1},
      {"TsSelect", "CbSelected", 0, "Message", "Selected", 0},
      {"TsWindow", "RgDrag", 2, "Window", "Drag", 2},
      {"TsSound", "CbVoOn", 0, "Volume", "VoOn", 0},
      {"TsSound2", "TbBgmDownRate", 7, "Bgm", "BgmDownRate", 7},
      {"TsSound2", "CbGuideNo", 3, "Voice", "GuideNo", 3},
      {"TsSave", "CbRecall", 1, "Save", "Recall", 1},
      {"TsUI", "RgRetPosi", 1, "Message", "RetPosi", 1},
      {"TsLog", "TbKeyRepeat", 6, "Key", "Repeat", 6},
      {"TsEtc", "TbEffectSpeed", 3, "Effect", "Speed", -3},
      {"TsEtc", "RgTimeTop", 3, "Display", "TimeTop", 3},
      {"TsSystem", "RgMovie", 0, "Movie", "Play", 0},
      {"TsSystem", "CbRefresh", 1, "Display", "Refresh", 75},
      {"TsSystem", "RgScaling", 1, "Screen", "Scaling", 1},
      {"TsSystem", "CbModeSwitch", 1, "Screen", "ModeSwitch", 1},
      {"TsSystem", "CbSelfVoicing", 1, "Speech", "SelfVoicing", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // Each case starts from fresh settings so one case's write cannot feed the next. The rates are
    // set again so CbRefresh keeps its two entries.
    engine_.settings = Settings{};
    engine_.settings.refreshRates = {60, 75};
    engine_.settings.refreshRateIndex = 0;
    Dialog fresh;
    dialog_.pages.swap(fresh.pages);
    dialog_.buttons.clear();
    Open();
    Set(c.page, c.control, c.value);
    ASSERT_TRUE(dialog_.Press(TOptionForm::kOk));
    EXPECT_EQ(dialog_.Answer(), TOptionForm::kOk);
    EXPECT_EQ(Written(c.section, c.key), c.written);
    // Closes the dialog before the next case rebuilds it.
    dialog_.Close("");
  }
}

// The check box takes effect at OK, not before; Cancel leaves reading aloud as it was.
TEST_F(TOptionFormTest, TheSelfVoicingCheckBoxTurnsReadingAloudOnAtOk) {
  // Cancel runs first, so the OK round's check that speech is still off also proves Cancel did not
  // turn it on.
  for (const char* button : {TOptionForm::kCancel, TOptionForm::kOk}) {
    SCOPED_TRACE(button);
    Dialog fresh;
    dialog_.pages.swap(fresh.pages);
    dialog_.buttons.clear();
    Open();
    Set("TsSystem", "CbSelfVoicing", 1);
    EXPECT_FALSE(platform_.Speech().Enabled());
    ASSERT_TRUE(dialog_.Press(button));
    dialog_.Close("");
  }
  EXPECT_TRUE(platform_.Speech().Enabled());
  EXPECT_TRUE(engine_.settings.speech.selfVoicing);
}

// The choice lists the game's language, then each language by its own name; OK keeps it in the
// settings file and has the host show it, Cancel keeps the one before.
TEST_F(TOptionFormTest, TheLanguageChoiceIsKeptInTheSettingsAndAppliedAtOk) {
  engine_.settings.system.language = "nl";  // not known: the game's language is shown chosen
  Open();
  const DialogControl& languages = Control("CbLanguage");
  // Index 0 is the game's language, followed by the two known languages.
  ASSERT_EQ(languages.items.size(), 3u);
  EXPECT_EQ(languages.items[1], "\x93\xfa\x96\x7b\x8c\xea");  // 日本語
  EXPECT_EQ(languages.items[2], "English");
  // The unknown "nl" falls back to index 0.
  EXPECT_EQ(languages.value, 0);
  Set("TsSystem", "CbLanguage", 2);
  ASSERT_TRUE(dialog_.Press(TOptionForm::kOk));
  EXPECT_EQ(engine_.settings.system.language, "en");
  // ApplyLanguage is called once, at OK.
  EXPECT_EQ(host_.languageApplied, 1);
  IniFile ini;
  ASSERT_TRUE(ini.Load(folder_.File("halcyra.ini")));
  EXPECT_EQ(ini.ReadString("System", "Language", "?"), "en");

  // The second round reopens the form, which now reads "en" from the settings and shows index 2.
  dialog_.Close("");
  Dialog fresh;
  dialog_.pages.swap(fresh.pages);
  dialog_.buttons.clear();
  Open();
  EXPECT_EQ(Control("CbLanguage").value, 2);
  Set("TsSystem", "CbLanguage", 0);
  ASSERT_TRUE(dialog_.Press(TOptionForm::kCancel));
  EXPECT_EQ(engine_.settings.system.language, "en");
  // Cancel neither changes the setting nor calls the host again, so the count stays 1.
  EXPECT_EQ(host_.languageApplied, 1);
}

TEST_F(TOptionFormTest, TheVolumeGroupIsDisabledOnTheTitleMenu) {
  engine_.titleMenuActive = true;
  Open();
  ASSERT_TRUE(dialog_.SelectPage("TsSound"));
  EXPECT_FALSE(Control("GbVolume").enabled);
  // A disabled group refuses the change, so bgm keeps its value of 100.
  EXPECT_FALSE(dialog_.SetValue("TbBgm", 10));
  EXPECT_EQ(engine_.settings.volume.bgm, 100);
}

TEST_F(TOptionFormTest, TrackBarsOfTheWindowAndTheVolumesApplyAtOnceAndCancelPutsThemBack) {
  // The background sprite must exist before its opacity can follow TbAlpha.
  ASSERT_TRUE(engine_.sprites->At(message_slots::kBackground).CreateBox(8, 8, 1, true, false));
  engine_.sprites->At(message_slots::kBackground).SetOpacity(128);
  // 8820 bytes of 16-bit mono samples is 4410 samples, 0.1 s at 44100 Hz. The sound is loaded into
  // all three channels at volume 100 so changes can be seen.
  folder_.Write("wav/s1.wav", soundtest::PcmWave(1, 44100, 16, std::string(4410 * 2, '\x02')));
  for (const int channel : {SoundChannels::kMusic, SoundChannels::kEffect, SoundChannels::kAmbient}) {
    ASSERT_TRUE((*engine_.channels)[channel].LoadSound("wav\\s1.wav", 0));
    (*engine_.channels)[channel].SetVolume(100, true);
  }
  Open();
  Set("TsWindow", "TbAlpha", 40);
  EXPECT_EQ(engine_.settings.window.alpha, 40);
  EXPECT_EQ(engine_.sprites->At(message_slots::kBackground).GetOpacity(), 40);
  EXPECT_GT(host_.redraws, 0);
  Set("TsSound", "TbBgm", 70);
  EXPECT_EQ(engine_.settings.volume.bgm, 70);
  EXPECT_EQ((*engine_.channels)[SoundChannels::kMusic].GetVolume(), 70);
  // One track bar drives both the effect and the ambient channel.
  Set("TsSound", "TbSe", 30);
  EXPECT_EQ((*engine_.channels)[SoundChannels::kEffect].GetVolume(), 30);
  EXPECT_EQ((*engine_.channels)[SoundChannels::kAmbient].GetVolume(), 30);
  // A switch applies on OK only.
  Set("TsSound", "CbSeOn", 0);
  EXPECT_TRUE(engine_.settings.volume.seOn);
  // Cancel restores alpha 128 and bgm 100, the values held before Open, in both the settings and
  // the live sprite and channel.
  ASSERT_TRUE(dialog_.Press(TOptionForm::kCancel));
  EXPECT_EQ(engine_.settings.window.alpha, 128);
  EXPECT_EQ(engine_.sprites->At(message_slots::kBackground).GetOpacity(), 128);
  EXPECT_EQ(engine_.settings.volume.bgm, 100);
  EXPECT_EQ((*engine_.channels)[SoundChannels::kMusic].GetVolume(), 100);
}

TEST_F(TOptionFormTest, ADialogLeftOpenIsCancelledAndWhatMovedAtOnceGoesBack) {
  std::string error;
  // The script waits for the TsWindow page, moves TbAlpha to 10 and never presses a button.
  ASSERT_TRUE(platform_.LoadInputScript("wait dialog page TsWindow\n+0 dialog set TbAlpha 10\n", error));
  // Run reports false, and the recorded answer is kCancel.
  EXPECT_FALSE(Open().Run());
  EXPECT_EQ(engine_.settings.window.alpha, 128);
  ASSERT_EQ(platform_.Dialogs().size(), 1u);
  EXPECT_EQ(platform_.Dialogs()[0].answer, TOptionForm::kCancel);
}

// The petals of set_effect on layer 1 while the player switches the rain effect off and on
// again: off, OK takes them away (the scene keeps its setting) and a later set_effect shows none;
// on, OK puts them back. The settings file keeps the switch for the next start.
TEST_F(TOptionFormTest, TheRainSwitchTakesTheParticleEffectsAwayAndBringsThemBack) {
  // One small PSD is written under the five _Bara names in cg.
  testing::PsdDocument petal;
  petal.width = petal.height = 4;
  testing::Bytes planes(48, 255);
  petal.merged = testing::RawBlock(planes);
  const testing::Bytes picture = testing::MakePsd(petal);
  for (int i = 1; i <= 5; ++i) {
    folder_.Write("cg/_Bara" + std::to_string(i) + ".psd",
                  std::string(picture.begin(), picture.end()));
  }
  const CDIBSprite& layer = engine_.sprites->At(SlotOfLayer(LayerOfPosition(1)));
  // Setting effect 1 and then effect 2 leaves the layer in particle mode 2 before any dialog
  // opens.
  ASSERT_TRUE(SetParticleEffect(script_, 1, 1));
  ASSERT_TRUE(SetParticleEffect(script_, 1, 2));
  ASSERT_EQ(layer.GetParticleMode(), 2);
  const struct {
    int rain;
    int particleMode;
  } cases[] = {{0, 0}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rain);
    Dialog fresh;
    dialog_.pages.swap(fresh.pages);
    dialog_.buttons.clear();
    Open();
    Set("TsEtc", "CbRain", c.rain);
    ASSERT_TRUE(dialog_.Press(TOptionForm::kOk));
    dialog_.Close("");
    EXPECT_EQ(layer.GetParticleMode(), c.particleMode);
    // The flag holds the same value in both rounds, so the switch leaves the scene's setting
    // alone.
    EXPECT_EQ(Flag(1022), (1 << 4) | 2);
    // Calling set_effect again after OK keeps the switch: with rain off the mode stays 0, with
    // rain on it is 2.
    ASSERT_TRUE(SetParticleEffect(script_, 1, 2));
    EXPECT_EQ(layer.GetParticleMode(), c.particleMode);
    EXPECT_EQ(Written("Niji", "Rain1"), c.rain);
    Settings restarted;
    // Loading into a fresh Settings shows the switch survives a restart.
    load_settings(folder_.File("halcyra.ini"), restarted);
    EXPECT_EQ(restarted.niji.rain1, c.rain != 0);
  }
}

TEST_F(TOptionFormTest, HiddenControlsAndPagesFollowTheGame) {
  Open();
  // With no flag set and no cast, both pages start hidden.
  EXPECT_FALSE(dialog_.FindPage("TsNovel")->visible);
  EXPECT_FALSE(dialog_.FindPage("TsKoukan")->visible);
  for (const char* name : {"CbSeXOn", "TbSeX", "LbSeX", "RgLogWheel", "RgLogIcon", "CbWinGuide"}) {
    EXPECT_FALSE(Control(name).visible) << name;
  }
  EXPECT_FALSE(Control("GbChara").visible);  // the game has no cast
  // With flag 100 set and a two-member cast, building again into a second dialog shows TsKoukan
  // and the cast group. The list names the second member at index 1.
  engine_.state->flags[100] = 1;
  std::vector<CharacterTable::Record> cast(2);
  cast[0].name = Utf8ToShiftJis("ミラ");
  cast[0].voicePrefixes = {"MIR"};
  cast[1].name = Utf8ToShiftJis("ソラ");
  cast[1].voicePrefixes = {"SOR"};
  CharacterTable::SetGameTable(cast);
  Dialog second;
  // Build is called on the existing form, so the form is not recreated.
  form_->Build(second);
  EXPECT_TRUE(second.FindPage("TsKoukan")->visible);
  EXPECT_TRUE(second.Find("GbChara")->visible);
  EXPECT_EQ(ShiftJisToUtf8(second.Find("LbChara")->items[1]), "ソラ");
}

TEST_F(TOptionFormTest, TheCastsVoicesAreEditedPerCharacter) {
  std::vector<CharacterTable::Record> cast(2);
  cast[0].name = "A";
  cast[0].voicePrefixes = {"AAA"};
  cast[1].name = "B";
  cast[1].voicePrefixes = {"BBB"};
  CharacterTable::SetGameTable(cast);
  engine_.settings.charaVolume = Settings::DefaultCharaVolume();
  Open();
  ASSERT_TRUE(dialog_.SelectPage("TsSound"));
  // After B's voice and volume are edited, going back to A shows A's own values, 1 and 255. So
  // each character keeps its own pair.
  ASSERT_TRUE(dialog_.SetValue("LbChara", 1));
  ASSERT_TRUE(dialog_.SetValue("CbCharaVoice", 0));
  ASSERT_TRUE(dialog_.SetValue("TbCharaVolume", 90));
  ASSERT_TRUE(dialog_.SetValue("LbChara", 0));
  EXPECT_EQ(Control("CbCharaVoice").value, 1);
  EXPECT_EQ(Control("TbCharaVolume").value, 255);
  ASSERT_TRUE(dialog_.Press(TOptionForm::kOk));
  // Keys are the character indexes: B's edits are written under "1", and A's untouched volume
  // under "0".
  EXPECT_EQ(Written("CharaVoice", "1"), 0);
  EXPECT_EQ(Written("CharaVolume", "1"), 90);
  EXPECT_EQ(Written("CharaVolume", "0"), 255);
  // The character shown last, A at index 0, is remembered for the next opening.
  EXPECT_EQ(TOptionForm::RememberedCharacter(), 0);
}

TEST_F(TOptionFormTest, DefaultReloadsDefaultIniAndReappliesTheDisplay) {
  // Window=0 should reach the host as windowed=false, and Speed=12 should reach both the setting
  // and its control.
  folder_.Write("Default.ini", "[Display]\r\nWindow=0\r\n[Message]\r\nSpeed=12\r\n");
  engine_.settings.message.speed = 3;
  Open();
  ASSERT_TRUE(dialog_.Press(TOptionForm::kDefault));
  // Default gives no answer, so the dialog stays open.
  EXPECT_FALSE(dialog_.Answer().has_value());
  EXPECT_EQ(host_.appliedDisplay, std::vector<bool>{false});
  EXPECT_EQ(engine_.settings.message.speed, 12);
  EXPECT_EQ(Control("TbMsgSpeed").value, 12);
  // The refresh rates survive the reload of Default.ini.
  EXPECT_EQ(engine_.settings.refreshRates, (std::vector<int>{60, 75}));
}

TEST_F(TOptionFormTest, CancelAfterDefaultPutsBackEverySettingTheNamesAndTheDisplay) {
  folder_.Write("Default.ini",
                "[Display]\r\nWindow=0\r\n[Message]\r\nSpeed=12\r\n[Window]\r\nAlpha=30\r\n");
  ASSERT_TRUE(engine_.sprites->At(message_slots::kBackground).CreateBox(8, 8, 1, true, false));
  engine_.settings.message.speed = 3;
  engine_.settings.window.alpha = 128;
  // The names are set so the test can check that Cancel puts them back after Default changed them.
  engine_.settings.user.family = engine_.settings.familyName = Utf8ToShiftJis("星野");
  engine_.settings.user.name = engine_.settings.heroName = Utf8ToShiftJis("光");
  const Settings before = engine_.settings;
  Open();
  Set("TsWindow", "TbAlpha", 40);
  ASSERT_TRUE(dialog_.Press(TOptionForm::kDefault));
  ASSERT_NE(engine_.settings.user.family, before.user.family);
  Set("TsMessage", "TbMsgSpeed", 7);
  ASSERT_TRUE(dialog_.Press(TOptionForm::kCancel));
  EXPECT_EQ(engine_.settings.message.speed, 3);
  EXPECT_EQ(engine_.settings.window.alpha, 128);
  EXPECT_EQ(engine_.sprites->At(message_slots::kBackground).GetOpacity(), 128);
  EXPECT_EQ(engine_.settings.user.family, before.user.family);
  EXPECT_EQ(engine_.settings.user.name, before.user.name);
  EXPECT_EQ(engine_.settings.familyName, before.familyName);
  EXPECT_EQ(engine_.settings.heroName, before.heroName);
  // Default applied Window=0, and Cancel applied true again, the mode in force before Default.
  EXPECT_EQ(host_.appliedDisplay, (std::vector<bool>{false, true}));
}

TEST_F(TOptionFormTest, OkWritesTheSettingsFileAndAppliesTheCursor) {
  // The host reports full screen, so OK writes Display/Window as 0.
  host_.windowMode = false;
  Open();
  Set("TsUI", "RgMouse", 1);
  ASSERT_TRUE(dialog_.SetText("EdMouse", "arrow.cur"));
  ASSERT_TRUE(dialog_.Press(TOptionForm::kOk));
  // OK calls the cursor and scaling hooks once each.
  EXPECT_EQ(host_.cursorApplied, 1);
  EXPECT_EQ(host_.scalingApplied, 1);
  EXPECT_EQ(Written("Mouse", "Type"), 1);
  EXPECT_EQ(Written("Display", "Window"), 0);
  EXPECT_EQ(engine_.settings.cursorFile, "arrow.cur");
}

// A disk that takes no more (files may grow to 64 KB only) and a settings file over that size:
// OK tells the player which file was not written and why, the old file stays whole, and the
// settings chosen hold for the rest of the run.
TEST_F(TOptionFormTest, ASettingsFileThatCannotBeWrittenIsToldAndKeptWhole) {
  // The comment line makes the file over 70000 bytes, past the 64 KB limit.
  const std::string original = "[Mouse]\r\nType=0\r\n;" + std::string(70000, 'c') + "\r\n";
  folder_.Write("halcyra.ini", original);
  Open();
  Set("TsUI", "RgMouse", 1);
  {
    // The size limit holds only while OK is pressed.
    testing::FileSizeLimit diskFull;
    ASSERT_TRUE(dialog_.Press(TOptionForm::kOk));
  }
  ASSERT_EQ(platform_.MessageBoxes().size(), 1u);
  const std::string& text = platform_.MessageBoxes()[0].request.text;
  // The message names the failure, the file path in Shift-JIS and the system reason.
  EXPECT_NE(text.find(Tr(dialog_texts::kCannotWriteFile)), std::string::npos) << text;
  EXPECT_NE(text.find(Utf8ToShiftJis(folder_.File("halcyra.ini"))), std::string::npos) << text;
  EXPECT_NE(text.find("File too large"), std::string::npos) << text;
  // The oversized file is left byte for byte as it was, and the chosen mouse type still holds in
  // memory.
  EXPECT_EQ(folder_.Read("halcyra.ini"), original);
  EXPECT_EQ(engine_.settings.mouse.type, 1);
}

TEST_F(TOptionFormTest, BrowseOffersTheCursorFilesOfTheGameFolder) {
  for (const char* file : {"b.ANI", "a.cur", "notes.txt"}) folder_.Write(file, "x");
  std::string error;
  // Inside the browse dialog the script picks list item 1 and presses its OK.
  ASSERT_TRUE(platform_.LoadInputScript("wait dialog set LbFile 1\n+0 dialog press BtOk\n", error));
  Open();
  ASSERT_TRUE(dialog_.SelectPage("TsUI"));
  ASSERT_TRUE(dialog_.Press("BtMouseSelect"));
  ASSERT_EQ(platform_.Dialogs().size(), 1u);
  // Picking b.ANI fills the edit box and switches RgMouse to 1, while the option dialog stays open
  // with no answer.
  EXPECT_EQ(Control("EdMouse").text, "b.ANI");
  EXPECT_EQ(Control("RgMouse").value, 1);
  EXPECT_FALSE(dialog_.Answer().has_value());
}

}  // namespace
}  // namespace halcyra
