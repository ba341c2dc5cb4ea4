// The updater's window on a virtual X server: a click on its default button updates the game
// its key file names, a box says so, and the window closes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/GameFolderKey.h"
#include "tests/e2e/RealGame.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/TMainForm.h"

namespace halcyra {
namespace {

constexpr char kUpdatedReport[] = "正常にアップデートできました";

// ImGui's buttons are blue on a dark window.
bool IsButtonColour(std::uint32_t rgb) {
  const int red = static_cast<int>(rgb >> 16 & 0xFF);
  const int blue = static_cast<int>(rgb & 0xFF);
  return blue > red + 40;
}

TEST(UpdaterWindowTest, TheDefaultButtonUpdatesTheGameTheKeyFileNames) {
  if (!testing::ToolsInstalled({"xvfb-run", "xdotool", "xwd"})) {
    GTEST_SKIP() << "xvfb-run, xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  updater::testing::InstallGame(folder, "game", "old program", 0755);
  // The updater started by RealGame reads its key file under folder/config.
  ASSERT_TRUE(GameFolderKey(folder.File("config")).Write(folder.File("game")));
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "xvfb-run did not start an X server";
  testing::RealGame updater(display, folder, HALCYRA_UPDATER_PATH, folder.File("err.txt"));
  ASSERT_TRUE(updater.FindWindow());

  const FormButton update = updater::TMainForm::Layout().buttons[updater::kBtUpdate];
  const int x = update.left + update.width / 2;
  const int y = update.top + update.height / 2;
  std::optional<testing::Screenshot> shot;
  EXPECT_TRUE(testing::PollUntil([&] {
    shot = updater.Shot();
    return shot && IsButtonColour(shot->At(x, y));
  })) << "no button drawn where the default button belongs";
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, updater::kFormWidth);
  EXPECT_EQ(shot->height, updater::kFormHeight);

  ASSERT_TRUE(updater.Click(x, y));
  EXPECT_TRUE(testing::PollUntil([&] {
    return folder.Exists("err.txt") && folder.Read("err.txt").find(kUpdatedReport) != std::string::npos;
  })) << folder.Read("err.txt");
  // The box opens a window of its own above the updater's; Enter takes its OK.
  std::vector<std::string> boxes;
  ASSERT_TRUE(testing::PollUntil([&] {
    boxes = updater.OtherWindows();
    return !boxes.empty();
  })) << "the box's window never showed";
  ASSERT_TRUE(updater.PressKeyIn(boxes.front(), "Return"));
  EXPECT_EQ(updater.WaitForEnd(), 0);

  std::string built;
  ASSERT_TRUE(ReadWholeFile(HALCYRA_GAME_PATH, built));
  EXPECT_TRUE(folder.Read("game/halcyra") == built);
  EXPECT_EQ(folder.Read("game/halcyra.old"), "old program");
  struct stat info {};
  ASSERT_EQ(stat(folder.File("game/halcyra").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
}

}  // namespace
}  // namespace halcyra
