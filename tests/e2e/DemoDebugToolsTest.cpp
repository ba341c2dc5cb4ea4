// The debug tools on the demo game in a debug run: N at the first wait skips the rest of the
// opening script and stops at the first message of the next one, where the flag viewer opened
// from the context menu pages through the flags and closes; Shift+R reads an edited loose script
// again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/TMainForm.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/DemoRun.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

struct DebugRun {
  std::string scriptName;  // the script running when the run ended
  int jumpTargetLine = -1;
  int variableB = 0;
};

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
    run.variableB = mainForm.GetEngine().state->variables['B' - 'A'];
  }
  std::filesystem::current_path(startFolder);
  return run;
}

TEST(DemoDebugToolsTest, NSkipsToTheNextScriptWhereTheFlagViewerOpensFromTheMenu) {
  HeadlessOptions options;
  options.frameLimit = 900;
  HeadlessPlatform platform(options);
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript(std::string(testing::kPassDemoTitle) +
                                       "wait key N\n"
                                       "wait rclick 400 300\n"
                                       "wait menu CmFlag\n"
                                       "wait dialog set EdStart 1900\n"
                                       "+0 dialog press BtNext\n"
                                       "+0 dialog press BtNext\n"
                                       "+0 dialog press BtClose\n"
                                       "+1 key C\n"
                                       "+1 key D\n"
                                       "wait dialog press BtClose\n",
                                       error))
      << error;
  testing::TempFolder game;
  testing::CopyDemoGame(game.Path());
  const DebugRun run = RunDemo(platform, true, game);
  EXPECT_EQ(run.scriptName, "layers");
  EXPECT_EQ(run.jumpTargetLine, 0);
  ASSERT_EQ(platform.PopupMenus().size(), 1u);
  EXPECT_EQ(platform.PopupMenus()[0].answer, "CmFlag");
  ASSERT_EQ(platform.Dialogs().size(), 2u);
  EXPECT_EQ(platform.Dialogs()[0].captionUtf8, "フラグ");
  EXPECT_EQ(platform.Dialogs()[0].answer, "BtClose");
  EXPECT_EQ(platform.Dialogs()[1].captionUtf8, "デバッグ");
  EXPECT_EQ(platform.Dialogs()[1].answer, "BtClose");
  const std::string& copied = platform.ClipboardText();
  EXPECT_EQ(copied.rfind("layers (", 0), 0u) << copied;
  ASSERT_GE(copied.size(), 2u);
  EXPECT_EQ(copied.substr(copied.size() - 2), "\r\n");
}

// On the title, the context menu's switch that unlocks every extra shows the extras entry at once
// (the keys could select it before it was drawn), and hides it again; the return to the title,
// which does nothing there, is disabled.
TEST(DemoDebugToolsTest, TheTitleFollowsTheAllExtrasSwitch) {
  for (const int toggles : {1, 2}) {
    HeadlessOptions options;
    options.frameLimit = 200;
    options.timeLimit = 60000;
    HeadlessPlatform platform(options);
    std::string input;
    for (int i = 0; i < toggles; ++i) input += "wait rclick 10 10\nwait menu CmOmake\n";
    std::string error;
    ASSERT_TRUE(platform.LoadInputScript(input, error)) << error;
    testing::TempFolder game;
    testing::CopyDemoGame(game.Path());
    const std::filesystem::path startFolder = std::filesystem::current_path();
    MainFormOptions form;
    form.forceSoftware = true;
    form.executablePath = game.File("halcyra-gdi");
    form.arguments = {"OpenDebugMode"};
    bool extrasShown = false;  // in the last frame presented
    {
      TMainForm mainForm(platform, form);
      platform.SetFrameObserver([&](int, const std::uint32_t*, int, int) {
        if (mainForm.GetEngine().sprites == nullptr) return;
        const CDIBSprite& extras = mainForm.GetEngine().sprites->At(152);
        extrasShown = extras.GetWidth() > 0 && extras.IsShown();
      });
      EXPECT_TRUE(mainForm.Run());
      platform.SetFrameObserver(nullptr);
    }
    EXPECT_EQ(extrasShown, toggles == 1) << toggles;
    std::filesystem::current_path(startFolder);
    ASSERT_EQ(platform.PopupMenus().size(), static_cast<std::size_t>(toggles));
    EXPECT_EQ(FindChoosableItem(platform.PopupMenus()[0].menu.items, "CmTitle"), nullptr);
    EXPECT_NE(FindChoosableItem(platform.PopupMenus()[0].menu.items, "CmExit"), nullptr);
  }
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
  testing::CopyDemoGame(game.Path());
  const DebugRun run = RunDemo(platform, false, game);
  EXPECT_EQ(run.scriptName, "open");
  EXPECT_EQ(run.jumpTargetLine, 0);
  EXPECT_EQ(platform.ClipboardText(), "");
}

// A loose opening script in front of the archive's: three lines, B set after the first; the run
// stays at the last line's wait until the frame limit.
std::string OpeningScript(int b) {
  return "N\r\nwindow 0 0 400 800 200 64 72 28 4 _Window 20 8\r\nauto_ret_off\r\nA=1\r\n"
         "\x82\xa0\r\nkey\r\nB=" +
         std::to_string(b) + "\r\n\x82\xa2\r\nkey\r\n\x82\xa4\r\nkey\r\n";
}

// The writer edits the loose script while the first page waits; Shift+R reads it again and the
// run goes on from the waiting line, so the edited assignment is the one that runs.
TEST(DemoDebugToolsTest, ShiftRReadsTheEditedLooseScriptAndGoesOnAtTheCurrentLine) {
  testing::TempFolder game;
  testing::CopyDemoGame(game.Path());
  game.Write("scr/open.scr", OpeningScript(2));
  HeadlessOptions options;
  options.frameLimit = 600;
  HeadlessPlatform platform(options);
  bool edited = false;
  platform.SetFrameObserver([&](int, const std::uint32_t*, int, int) {
    if (edited) return;
    game.Write("scr/open.scr", OpeningScript(7));
    edited = true;
  });
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("wait key Shift down\n"
                                       "+0 key R\n"
                                       "+0 key Shift up\n"
                                       "wait click 400 300\n"
                                       "wait click 400 300\n",
                                       error))
      << error;
  const DebugRun run = RunDemo(platform, true, game);
  EXPECT_TRUE(edited);
  EXPECT_EQ(run.variableB, 7);
  EXPECT_EQ(run.scriptName, "open");
}

}  // namespace
}  // namespace halcyra
