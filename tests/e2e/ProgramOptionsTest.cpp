// Every program answers --help and --version without opening a window, and refuses arguments it
// does not know with its usage and exit status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/EngineVersion.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunProgram;
using testing::TempFolder;

// The four programs under test, with paths supplied by build macros; the tests below run each one
// in a fresh TempFolder and read its stdout.txt and stderr.txt.
const char* const kPrograms[] = {HALCYRA_GAME_PATH, HALCYRA_GDI_GAME_PATH, HALCYRA_TOOL_PATH,
                                 HALCYRA_UPDATER_PATH};

TEST(ProgramOptionsTest, EveryProgramPrintsTheOneEngineVersion) {
  const std::string version = EngineVersion();
  // The version must have exactly two dots, as in "2.0.1", before any program's output is compared
  // with it.
  ASSERT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    TempFolder folder;
    EXPECT_EQ(RunProgram(program, folder, {"--version"}), 0);
    // The whole of standard output must be this one line, so any extra text fails.
    EXPECT_EQ(folder.Read("stdout.txt"), "halcyra " + version + "\n");
  }
}

TEST(ProgramOptionsTest, EveryProgramPrintsItsUsageOnHelp) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    TempFolder folder;
    EXPECT_EQ(RunProgram(program, folder, {"--help"}), 0);
    // rfind with position 0 only matches at the start, so this checks that the help text begins
    // with "usage: ".
    EXPECT_EQ(folder.Read("stdout.txt").rfind("usage: ", 0), 0u);
    EXPECT_NE(folder.Read("stdout.txt").find("--version"), std::string::npos);
  }
}

TEST(ProgramOptionsTest, UnknownArgumentsAreAUsageError) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    TempFolder folder;
    EXPECT_EQ(RunProgram(program, folder, {"--no-such-option"}), 2);
    // The usage for an error goes only to standard error.
    EXPECT_TRUE(folder.Read("stdout.txt").empty());
    EXPECT_NE(folder.Read("stderr.txt").find("usage: "), std::string::npos);
  }
}

TEST(ProgramOptionsTest, AGameFolderThatDoesNotExistIsNamed) {
  // Only the two game programs are run here; the path passed to --game is never created.
  for (const char* program : {HALCYRA_GAME_PATH, HALCYRA_GDI_GAME_PATH}) {
    SCOPED_TRACE(program);
    TempFolder folder;
    EXPECT_EQ(RunProgram(program, folder, {"--game", folder.File("missing")}), 2);
    EXPECT_NE(folder.Read("stderr.txt").find(folder.File("missing")), std::string::npos);
  }
}

}  // namespace
}  // namespace halcyra
