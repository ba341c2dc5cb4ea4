// The debug skips: fast-forward mode that a jump to a line stops at the first message on or after
// that line, and that a skip to the next script stops at the first message of the script loaded
// next.
#include <gtest/gtest.h>

#include <string>

#include "scenario/Choices.h"
#include "tests/scenario/MessageFixture.h"

namespace halcyra {
namespace {

const std::string kA = "\x82\xa0";  // あ
const std::string kI = "\x82\xa2";  // い
const std::string kU = "\x82\xa4";  // う

class DebugJumpTest : public testing::MessageFixture {
 protected:
  DebugJumpTest() {
    // Unread text would stop fast-forward mode by itself; these tests look at the target alone.
    engine_.settings.skipSelect.unread = false;
  }

  // Runs statements while fast-forward mode lasts; the number of statements run, the one that
  // ended it included.
  int TicksUntilFastForwardEnds() {
    int ticks = 0;
    while (script_.IsFastForward() && ticks < 100) {
      if (!script_.Tick()) break;
      ++ticks;
    }
    return ticks;
  }
};

struct LineCase {
  int target;
  int statementsRun;  // from line 2 on: one statement a line
};

class JumpToLineTest : public DebugJumpTest, public ::testing::WithParamInterface<LineCase> {};

// Line 1 defines the window; lines 2, 4 and 5 are messages, line 3 a variable assignment.
TEST_P(JumpToLineTest, FastForwardStopsAtTheFirstMessageOnOrAfterTheTarget) {
  ASSERT_TRUE(Load(kWindow0 + kA + " \r\nA=1\r\n" + kI + " \r\n" + kU + " \r\n"));
  ASSERT_TRUE(script_.Tick());
  engine_.jumpTargetLine = GetParam().target;
  NextChoice(script_);
  EXPECT_EQ(TicksUntilFastForwardEnds(), GetParam().statementsRun);
  EXPECT_FALSE(script_.IsFastForward());
  EXPECT_EQ(engine_.jumpTargetLine, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, JumpToLineTest,
                         ::testing::Values(LineCase{1, 1}, LineCase{2, 1}, LineCase{3, 3},
                                           LineCase{4, 3}, LineCase{5, 4}));

TEST_F(DebugJumpTest, ATargetBeyondTheScriptLeavesFastForwardRunningToTheEnd) {
  ASSERT_TRUE(Load(kWindow0 + kA + " \r\n" + kI + " \r\n"));
  engine_.jumpTargetLine = 99;
  NextChoice(script_);
  ASSERT_TRUE(RunToEnd(10));
  EXPECT_TRUE(script_.IsFastForward());
  EXPECT_EQ(engine_.jumpTargetLine, 99);
}

TEST_F(DebugJumpTest, TheNextScriptSkipStopsAtTheFirstMessageOfTheScriptLoadedNext) {
  WriteScript("next", "A=5\r\n" + kWindow0 + kU + " \r\n" + kI + " \r\n");
  ASSERT_TRUE(Load(kWindow0 + kA + " \r\n" + kI + " \r\nchange next\r\n"));
  ASSERT_TRUE(script_.Tick());
  engine_.jumpTargetLine = Engine::kJumpToNextScript;
  NextChoice(script_);
  // The two messages of this script, the change, then the next script's assignment, window and
  // first message.
  EXPECT_EQ(TicksUntilFastForwardEnds(), 6);
  EXPECT_EQ(script_.ScriptPath(), ScriptPath("next"));
  EXPECT_EQ(Variable('A'), 5);
  EXPECT_EQ(engine_.jumpTargetLine, 0);
}

TEST_F(DebugJumpTest, LoadingAScriptTurnsOnlyAPendingTargetIntoItsFirstLine) {
  ASSERT_TRUE(Load(kWindow0 + kA + " \r\n"));
  EXPECT_EQ(engine_.jumpTargetLine, 0);
  engine_.jumpTargetLine = 7;
  ASSERT_TRUE(Load(kWindow0 + kA + " \r\n", "other"));
  EXPECT_EQ(engine_.jumpTargetLine, 1);
}

struct LongSkipCase {
  int assignments;  // statements between the first message and the target's
  int frames;       // frames the skip presents on its way
};

class LongSkipTest : public DebugJumpTest, public ::testing::WithParamInterface<LongSkipCase> {};

// A skip draws nothing itself but shows a frame every 500 statements, so that the window keeps
// answering and a headless run's frame clock goes on; each frame polls the window once.
TEST_P(LongSkipTest, FastForwardShowsAFrameEveryFiveHundredStatements) {
  std::string body = kWindow0 + kA + " \r\n";
  for (int i = 0; i < GetParam().assignments; ++i) body += "A=1\r\n";
  ASSERT_TRUE(Load(body + kI + " \r\n"));
  ASSERT_TRUE(script_.Tick());
  engine_.jumpTargetLine = GetParam().assignments + 3;
  NextChoice(script_);
  int polls = 0;
  host_.onPoll = [&polls] { ++polls; };
  int ticks = 0;
  while (script_.IsFastForward() && ticks < 5000 && script_.Tick()) ++ticks;
  EXPECT_FALSE(script_.IsFastForward());
  EXPECT_EQ(ticks, GetParam().assignments + 2);  // the first message, the assignments, the target
  EXPECT_EQ(polls, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongSkipTest,
                         ::testing::Values(LongSkipCase{10, 0}, LongSkipCase{497, 0},
                                           LongSkipCase{498, 1}, LongSkipCase{1200, 2}));

// A wait that cannot be skipped ends fast-forward mode and gives up the target with it.
TEST_F(DebugJumpTest, AnUnskippableWaitClearsTheTarget) {
  ASSERT_TRUE(Load(kWindow0 + "auto_ret_off\r\n" + kA + " \r\nret_noskip\r\n" + kI + " \r\n"));
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  engine_.jumpTargetLine = 5;
  NextChoice(script_);
  ClickAtPoll(4);
  ASSERT_TRUE(script_.Tick());
  ASSERT_TRUE(script_.Tick());
  EXPECT_FALSE(script_.IsFastForward());
  EXPECT_EQ(engine_.jumpTargetLine, 0);
}

}  // namespace
}  // namespace halcyra
