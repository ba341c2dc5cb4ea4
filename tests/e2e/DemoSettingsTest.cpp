// The settings dialog on the demo game, reached as a player reaches it: past the title, a right
// click at a key wait opens the context menu, its options item opens the dialog, and the input
// lines move the message speed and press OK; the settings file beside the program then holds the
// new speed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/TMainForm.h"
#include "config/IniFile.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

TEST(DemoSettingsTest, TheMessageSpeedChosenInTheSettingsDialogReachesTheSettingsFile) {
  testing::TempFolder game;
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat"}) {
    std::filesystem::copy_file(kGame / file, game.File(file));
  }
  const std::filesystem::path startFolder = std::filesystem::current_path();
  HeadlessOptions options;
  options.frameLimit = 400;
  HeadlessPlatform platform(options);
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript(std::string(testing::kPassDemoTitle) +
                                       "wait rclick 400 300\n"
                                       "wait menu CmOption\n"
                                       "wait dialog set TbMsgSpeed 11\n"
                                       "+0 dialog press BtOk\n",
                                       error))
      << error;
  MainFormOptions form;
  form.forceSoftware = true;
  form.executablePath = game.File("halcyra-gdi");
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

}  // namespace
}  // namespace halcyra
