// The settings dialog on the demo game, reached as a player reaches it: past the title, a right
// click at a key wait opens the context menu, its options item opens the dialog, and the input
// lines move the message speed and press OK; the settings file beside the program then holds the
// new speed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/TMainForm.h"
#include "config/IniFile.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

HeadlessOptions FourHundredFrames() {
  HeadlessOptions options;
  options.frameLimit = 400;
  return options;
}

MainFormOptions SoftwareProgram(const testing::TempFolder& game) {
  MainFormOptions form;
  form.forceSoftware = true;
  form.executablePath = game.File("halcyra-gdi");
  return form;
}

TEST(DemoSettingsTest, TheMessageSpeedChosenInTheSettingsDialogReachesTheSettingsFile) {
  testing::TempFolder game;
  testing::CopyDemoGame(game.Path());
  const std::filesystem::path startFolder = std::filesystem::current_path();
  HeadlessPlatform platform(FourHundredFrames());
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript(std::string(testing::kPassDemoTitle) +
                                       "wait rclick 400 300\n"
                                       "wait menu CmOption\n"
                                       "wait dialog set TbMsgSpeed 11\n"
                                       "+0 dialog press BtOk\n",
                                       error))
      << error;
  const MainFormOptions form = SoftwareProgram(game);
  {
    TMainForm mainForm(platform, form);
    EXPECT_TRUE(mainForm.Run());
    EXPECT_EQ(mainForm.GetEngine().settings.message.speed, 11);
  }
  std::filesystem::current_path(startFolder);
  ASSERT_EQ(platform.PopupMenus().size(), 1u);
  EXPECT_EQ(platform.PopupMenus()[0].answer, "CmOption");
  ASSERT_EQ(platform.Dialogs().size(), 1u);
  EXPECT_EQ(platform.Dialogs()[0].captionUtf8, "設定");
  EXPECT_EQ(platform.Dialogs()[0].answer, "BtOk");
  IniFile ini;
  ASSERT_TRUE(ini.Load(game.File("halcyra-gdi.ini")));
  EXPECT_EQ(ini.ReadInteger("Message", "Speed", -1), 11);
}

// A new player's first settings are the maker's Default.ini; a player who has a settings file
// keeps it.
TEST(DemoSettingsTest, ANewPlayerStartsFromDefaultIniAndAPlayerWithSettingsKeepsThem) {
  const struct {
    const char* settingsFile;  // empty: none yet
    int speed;
  } cases[] = {{"", 12}, {"[Message]\r\nSpeed=5\r\n", 5}};
  for (const auto& c : cases) {
    testing::TempFolder game;
    testing::CopyDemoGame(game.Path());
    game.Write("Default.ini", "[Message]\r\nSpeed=12\r\n");
    std::filesystem::remove(game.File("halcyra-gdi.ini"));
    if (c.settingsFile[0] != '\0') game.Write("halcyra-gdi.ini", c.settingsFile);
    const std::filesystem::path startFolder = std::filesystem::current_path();
    HeadlessOptions options;
    options.frameLimit = 5;
    HeadlessPlatform platform(options);
    const MainFormOptions form = SoftwareProgram(game);
    {
      TMainForm mainForm(platform, form);
      mainForm.Run();
      EXPECT_EQ(mainForm.GetEngine().settings.message.speed, c.speed) << c.settingsFile;
    }
    std::filesystem::current_path(startFolder);
  }
}

// The option screen from the icon bar's option icon: page 2's music slider moves to 80, and
// leaving the screen writes the settings file at once, while the game goes on.
TEST(DemoSettingsTest, TheOptionScreenFromTheIconBarWritesTheSettingsOnLeaving) {
  testing::TempFolder game;
  testing::CopyDemoGame(game.Path());
  const std::filesystem::path startFolder = std::filesystem::current_path();
  HeadlessPlatform platform(FourHundredFrames());
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript(std::string(testing::kPassDemoTitle) +
                                           "wait click 400 300\n"
                                           // the option icon, closed up to the left by the previous
                                           // choice's, which is hidden before the first choice
                                           "wait click 648 445\n"
                                           "wait click 270 30\n"   // page 2
                                           "wait click 285 140\n"  // the music slider's place 80
                                           "wait key Escape\n",
                                       error))
      << error;
  const MainFormOptions form = SoftwareProgram(game);
  bool screenShown = false;
  int writtenOnLeaving = -1;
  {
    TMainForm mainForm(platform, form);
    platform.SetFrameObserver([&](int, const std::uint32_t*, int, int) {
      const bool shown = mainForm.GetEngine().sprites->At(230).GetSurface() != nullptr;
      if (screenShown && !shown && writtenOnLeaving < 0) {
        IniFile ini;
        if (ini.Load(game.File("halcyra-gdi.ini"))) writtenOnLeaving = ini.ReadInteger("Volume", "Bgm", -1);
      }
      screenShown = screenShown || shown;
    });
    EXPECT_TRUE(mainForm.Run());
    EXPECT_EQ(mainForm.GetEngine().settings.volume.bgm, 80);
  }
  std::filesystem::current_path(startFolder);
  EXPECT_TRUE(screenShown);
  EXPECT_EQ(writtenOnLeaving, 80);
  EXPECT_TRUE(platform.MessageBoxes().empty());
}

}  // namespace
}  // namespace halcyra
