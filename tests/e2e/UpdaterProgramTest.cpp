// The updater program as scripts and packagers run it: --help, --install DIR, and its refusal
// while the real game runs (the two programs share the game's lock).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/FileSystem.h"
#include "tests/e2e/RealGame.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/updater/UpdaterTestSupport.h"

namespace halcyra {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

std::string BuiltGame() {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(HALCYRA_GAME_PATH, bytes));
  return bytes;
}

// Runs the updater with the lock folder of the test; its exit code, standard error in a file.
int RunInstall(const testing::TempFolder& folder, const std::string& gameFolder) {
  const pid_t pid =
      testing::StartProgram({HALCYRA_UPDATER_PATH, "--install", gameFolder},
                            {"XDG_RUNTIME_DIR=" + folder.Path().string()}, folder.File("err.txt"));
  return testing::WaitForExit(pid);
}

int ExitCodeOf(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UpdaterProgramTest, HelpSucceedsAndUnknownArgumentsAreAUsageError) {
  testing::TempFolder folder;
  const std::string updater = HALCYRA_UPDATER_PATH;
  EXPECT_EQ(ExitCodeOf(updater + " --help >'" + folder.File("help.txt") + "'"), 0);
  EXPECT_NE(folder.Read("help.txt").find("--install DIR"), std::string::npos);
  EXPECT_EQ(ExitCodeOf(updater + " --bogus 2>/dev/null"), 2);
}

// The program it installs is the halcyra build, byte for byte, runnable, with the release's
// file time; the folder is given without its trailing separator.
TEST(UpdaterProgramTest, InstallWritesTheHalcyraBuildIntoTheFolder) {
  testing::TempFolder folder;
  updater::testing::InstallGame(folder, "game", "old program", 0755);
  EXPECT_EQ(RunInstall(folder, folder.File("game")), 0) << folder.Read("err.txt");
  EXPECT_TRUE(folder.Read("game/halcyra") == BuiltGame());
  EXPECT_EQ(folder.Read("game/halcyra.old"), "old program");
  struct stat info {};
  ASSERT_EQ(stat(folder.File("game/halcyra").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
  LocalTime written;
  ASSERT_TRUE(FileWriteTime(folder.File("game/halcyra"), written));
  EXPECT_EQ(written.year * 10000 + written.month * 100 + written.day, 20071227);
  EXPECT_EQ(written.hour * 10000 + written.minute * 100 + written.second, 30300);
}

TEST(UpdaterProgramTest, InstallIntoAFolderWithoutTheGameFails) {
  testing::TempFolder folder;
  folder.Write("game/halcyra", "old program");
  folder.Write("game/scr.dat", "scripts");
  EXPECT_EQ(RunInstall(folder, folder.File("game")), 1);
  EXPECT_NE(folder.Read("err.txt").find("ゲームが正常にインストールされていません"),
            std::string::npos);
  EXPECT_EQ(folder.Read("game/halcyra"), "old program");
}

// The real game records its folder for the updater when it starts, and holds its lock while
// it runs: the updater refuses until the game has ended.
TEST(UpdaterProgramTest, TheRunningGameRecordsItsFolderAndKeepsTheUpdaterOut) {
  if (!testing::ToolsInstalled({"Xvfb", "xdotool"})) {
    GTEST_SKIP() << "Xvfb (package xvfb) or xdotool (package xdotool) is missing";
  }
  testing::TempFolder folder;
  std::filesystem::copy(kDemo, folder.Path() / "game", std::filesystem::copy_options::recursive);
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  testing::RealGame game(display, folder, folder.File("game/halcyra-gdi"));
  ASSERT_TRUE(game.FindWindow());
  EXPECT_EQ(folder.Read("config/quillforge/halcyra.ini"),
            "[halcyra]\nDir=" + folder.File("game") + "/\n");

  EXPECT_EQ(RunInstall(folder, folder.File("game")), 1);
  EXPECT_NE(folder.Read("err.txt").find("ゲームが起動しています"), std::string::npos)
      << folder.Read("err.txt");
  EXPECT_FALSE(folder.Exists("game/halcyra.old"));

  EXPECT_EQ(game.Stop(), 0);
  EXPECT_EQ(RunInstall(folder, folder.File("game")), 0) << folder.Read("err.txt");
  EXPECT_TRUE(folder.Read("game/halcyra") == BuiltGame());
}

}  // namespace
}  // namespace halcyra
