/*
 * Checks how the updater's command line is turned into a mode and a folder, and that the scripted
 * --install path updates a game, reports through a standard-error stream and returns the updater's
 * success or failure code. The install tests run against a temporary folder, the real
 * HostUpdateFiles and a lock name built from the process id.
 */
#include "updater/UpdaterCommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/InstanceLock.h"
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/HostUpdateFiles.h"

namespace halcyra::updater {
namespace {

using Mode = UpdaterCommandLine::Mode;

struct ParseCase {
  std::vector<std::string> arguments;
  Mode mode;
  const char* folder;
};

// Only an empty list opens the window; --install needs exactly one non-empty folder, and an
// unknown flag or a bare folder is a usage error whose folder is empty.
TEST(UpdaterCommandLineTest, ParsesTheWindowTheInstallAndTheHelpForms) {
  const ParseCase cases[] = {
      {{}, Mode::kWindow, ""},
      {{"--help"}, Mode::kHelp, ""},
      {{"-h"}, Mode::kHelp, ""},
      {{"--install", "/games/md"}, Mode::kInstall, "/games/md"},
      {{"--install"}, Mode::kUsageError, ""},
      {{"--install", ""}, Mode::kUsageError, ""},
      {{"--install", "/a", "/b"}, Mode::kUsageError, ""},
      {{"--frobnicate"}, Mode::kUsageError, ""},
      {{"/games/md"}, Mode::kUsageError, ""},
  };
  for (const ParseCase& test : cases) {
    const UpdaterCommandLine line = UpdaterCommandLine::Parse(test.arguments);
    EXPECT_EQ(line.GetMode(), test.mode) << ::testing::PrintToString(test.arguments);
    EXPECT_EQ(line.Folder(), test.folder) << ::testing::PrintToString(test.arguments);
  }
}

class UpdaterInstallTest : public ::testing::Test {
 protected:
  // Runs --install on folder; the exit code, with what went to standard error in err_.
  int Install(const std::string& folder) {
    // A temporary file takes the place of standard error so its text can be read back; the rewind
    // is needed because writing left the position at the end. At most 4096 bytes are kept.
    std::FILE* err = std::tmpfile();
    const int code =
        UpdaterCommandLine::Install(folder, files_, program_, lockName_.c_str(), err);
    std::rewind(err);
    char buffer[4096];
    err_.assign(buffer, std::fread(buffer, 1, sizeof buffer, err));
    std::fclose(err);
    return code;
  }

  halcyra::testing::TempFolder folder_;
  HostUpdateFiles files_;
  std::string newProgram_ = testing::ProgramOfThisComputer("new program");
  std::vector<std::uint8_t> program_ = testing::Bytes(newProgram_);
  std::string lockName_ = testing::TestLockName();
  std::string err_;
};

TEST_F(UpdaterInstallTest, InstallsAndExitsWithZero) {
  testing::InstallGame(folder_, "game", "old");
  EXPECT_EQ(Install(folder_.File("game")), kUpdaterSuccess);
  EXPECT_EQ(folder_.Read("game/halcyra"), newProgram_);
  // Each message gets the updater prefix and a newline, the copying line first and the success
  // line after it.
  EXPECT_EQ(err_, "updater: コピー中．．．\nupdater: 正常にアップデートできました\n");
}

TEST_F(UpdaterInstallTest, AFolderWithoutTheGameExitsWithOneAndSaysWhy) {
  EXPECT_EQ(Install(folder_.File("nothing")), kUpdaterFailure);
  EXPECT_EQ(err_, "updater: ゲームが正常にインストールされていません\n");
}

// Nobody can close the game for a script: the question is written and answered with cancel.
TEST_F(UpdaterInstallTest, WhileTheGameRunsItGivesUpAtOnce) {
  testing::InstallGame(folder_, "game", "old");
  testing::LockHolder game(InstanceLock::GameFolderLockName(lockName_, folder_.File("game")));
  ASSERT_TRUE(game.Holds());
  EXPECT_EQ(Install(folder_.File("game")), kUpdaterFailure);
  // Only the start of the text is checked, since more may follow the running-game line; the
  // program keeps its old contents.
  EXPECT_EQ(err_.rfind("updater: ゲームが起動しています\n", 0), 0u) << err_;
  EXPECT_EQ(folder_.Read("game/halcyra"), "old");
}

}  // namespace
}  // namespace halcyra::updater
