// The updater's window on a virtual X server: a click on its default button updates the game
// its key file names, a box says so, and the window closes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/GameFolderKey.h"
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

// Waits for a window of the program's own besides its main one and types key there.
bool PressKeyInNextWindow(const testing::RealGame& program, const std::string& key) {
  std::vector<std::string> windows;
  return testing::PollUntil([&] {
           windows = program.OtherWindows();
           return !windows.empty();
         }) &&
         program.PressKeyIn(windows.front(), key);
}

bool Reported(const testing::TempFolder& folder, const char* text) {
  return folder.Exists("err.txt") && folder.Read("err.txt").find(text) != std::string::npos;
}

FormButton ButtonOfForm(int id) { return updater::TMainForm::Layout().buttons[static_cast<std::size_t>(id)]; }

// Waits until the window shows the button (a click before the window is drawn may be lost),
// and returns the screenshot that shows it.
std::optional<testing::Screenshot> ShotShowingButton(const testing::RealGame& program,
                                                     const FormButton& button) {
  std::optional<testing::Screenshot> shot;
  const bool drawn = testing::PollUntil([&] {
    shot = program.Shot();
    return shot && IsButtonColour(shot->At(button.left + button.width / 2,
                                           button.top + button.height / 2));
  });
  return drawn ? shot : std::nullopt;
}

TEST(UpdaterWindowTest, TheDefaultButtonUpdatesTheGameTheKeyFileNames) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool", "xwd"})) {
    GTEST_SKIP() << "Xvfb (package xvfb), xdotool (package xdotool) or xwd (package x11-apps) is missing";
  }
  testing::TempFolder folder;
  updater::testing::InstallGame(folder, "game", "old program", 0755);
  // The updater started by RealGame reads its key file under folder/config.
  ASSERT_TRUE(GameFolderKey(folder.File("config")).Write(folder.File("game")));
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  testing::RealGame updater(display, folder, HALCYRA_UPDATER_PATH, folder.File("err.txt"));
  ASSERT_TRUE(updater.FindWindow());

  const FormButton update = ButtonOfForm(updater::kBtUpdate);
  const int x = update.left + update.width / 2;
  const int y = update.top + update.height / 2;
  const std::optional<testing::Screenshot> shot = ShotShowingButton(updater, update);
  ASSERT_TRUE(shot) << "no button drawn where the default button belongs";
  EXPECT_EQ(shot->width, updater::kFormWidth);
  EXPECT_EQ(shot->height, updater::kFormHeight);

  ASSERT_TRUE(updater.Click(x, y));
  EXPECT_TRUE(testing::PollUntil([&] { return Reported(folder, kUpdatedReport); }))
      << folder.Read("err.txt");
  // The box opens a window of its own above the updater's; Enter takes its OK.
  ASSERT_TRUE(PressKeyInNextWindow(updater, "Return")) << "the box's window never showed";
  EXPECT_EQ(updater.WaitForEnd(), 0);

  std::string built;
  ASSERT_TRUE(ReadWholeFile(HALCYRA_GAME_PATH, built));
  EXPECT_TRUE(folder.Read("game/halcyra") == built);
  EXPECT_EQ(folder.Read("game/halcyra.old"), "old program");
  struct stat info {};
  ASSERT_EQ(stat(folder.File("game/halcyra").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
}

// The second button opens the folder picker in the home folder; Down selects its first folder
// and Enter takes it, which is then updated.
TEST(UpdaterWindowTest, ThePickedFolderIsUpdated) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool"})) {
    GTEST_SKIP() << "Xvfb (package xvfb) or xdotool (package xdotool) is missing";
  }
  testing::TempFolder folder;
  updater::testing::InstallGame(folder, "home/game", "old program", 0755);
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  testing::RealGame updater(display, folder, HALCYRA_UPDATER_PATH, folder.File("err.txt"),
                            {"HOME=" + folder.File("home")});
  ASSERT_TRUE(updater.FindWindow());
  const FormButton write = ButtonOfForm(updater::kBtWrite);
  ASSERT_TRUE(ShotShowingButton(updater, write)) << "the window was never drawn";
  ASSERT_TRUE(updater.Click(write.left + write.width / 2, write.top + write.height / 2));
  ASSERT_TRUE(PressKeyInNextWindow(updater, "Down")) << "the picker's window never showed";
  ASSERT_TRUE(PressKeyInNextWindow(updater, "Return"));
  EXPECT_TRUE(testing::PollUntil([&] { return Reported(folder, kUpdatedReport); }))
      << folder.Read("err.txt");
  ASSERT_TRUE(PressKeyInNextWindow(updater, "Return")) << "the box's window never showed";
  EXPECT_EQ(updater.WaitForEnd(), 0);
  EXPECT_EQ(folder.Read("home/game/halcyra.old"), "old program");
  EXPECT_NE(folder.Read("home/game/halcyra"), "old program");
}

}  // namespace
}  // namespace halcyra
