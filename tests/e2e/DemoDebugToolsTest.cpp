// The debug keys on the demo game outside debug mode: they are no commands there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/TMainForm.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

struct DebugRun {
  std::string scriptName;  // the script running when the run ended
  int jumpTargetLine = -1;
};

// A game folder with the demo's archives.
void CopyDemo(const testing::TempFolder& game) {
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat"}) {
    std::filesystem::copy_file(kGame / file, game.File(file));
  }
}

DebugRun RunDemo(HeadlessPlatform& platform, bool debug, const testing::TempFolder& game) {
  const std::filesystem::path startFolder = std::filesystem::current_path();
  MainFormOptions form;
  form.forceSoftware = true;
  form.executablePath = game.File("halcyra-gdi");
  if (debug) form.arguments = {"OpenDebugMode"};
  DebugRun run;
  {
    TMainForm mainForm(platform, form);
    EXPECT_TRUE(mainForm.Run());
    run.scriptName = mainForm.GetEngine().state->ScriptName();
    run.jumpTargetLine = mainForm.GetEngine().jumpTargetLine;
  }
  std::filesystem::current_path(startFolder);
  return run;
}

// Outside debug mode N and C are no commands: the opening script keeps waiting for the player
// and the clipboard stays untouched.
TEST(DemoDebugToolsTest, WithoutDebugModeNAndCDoNothing) {
  HeadlessOptions options;
  options.frameLimit = 300;
  HeadlessPlatform platform(options);
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("wait key N\n+1 key C\n", error)) << error;
  testing::TempFolder game;
  CopyDemo(game);
  const DebugRun run = RunDemo(platform, false, game);
  EXPECT_EQ(run.scriptName, "open");
  EXPECT_EQ(run.jumpTargetLine, 0);
  EXPECT_EQ(platform.ClipboardText(), "");
}

}  // namespace
}  // namespace halcyra
