// Scripts of damaged bytes that the fuzz target found to break the interpreter: each input is
// kept here as it was found (cut to its core), with the outcome the interpreter must give.
#include <gtest/gtest.h>

#include <string>

#include "script/ScriptTexts.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

using namespace std::string_literals;

class ScriptBadInputTest : public testing::ScriptFixture {};

// A zero byte reads as an empty token: the label search once stood still on it for ever.
TEST_F(ScriptBadInputTest, GotoSearchesPastZeroBytes) {
  ASSERT_TRUE(Load("goto later\r\nA=1\r\n\0\0 @later B=2\r\n"s));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('A'), 0);
  EXPECT_EQ(Variable('B'), 2);
}

TEST_F(ScriptBadInputTest, GotoToALabelMissingBeforeTrailingZeroBytesFails) {
  ASSERT_TRUE(Load("A=1\r\ngoto b\r\nE=1\r\xcf\xbd\0\0\0"s));
  EXPECT_FALSE(RunToEnd());
  EXPECT_TRUE(Reported(Tr(script_texts::kLabelNotFound)));
  EXPECT_EQ(Variable('E'), 0);
}

// A line past the reader's limit is one error and is passed whole: none of its words reach the
// dispatcher as commands, and the line after it runs. Long English text once gave a box a word.
TEST_F(ScriptBadInputTest, ALineTooLongIsOneErrorAndPassedWhole) {
  std::string words;
  while (words.size() < 2700) words += "and then the rain came down ";
  ASSERT_TRUE(Load("A=1\r\n" + words + "\r\nB=2\r\n"));
  EXPECT_TRUE(RunToEnd());
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("and then the rain"), std::string::npos);
  EXPECT_TRUE(Reported(Tr(script_texts::kLineTooLong)));
  EXPECT_FALSE(Reported(Tr(script_texts::kUndefinedCommand)));
  EXPECT_EQ(Variable('A'), 1);
  EXPECT_EQ(Variable('B'), 2);
}

// 2000 defines for a table of 1000: the first three errors are boxes of their own, the rest one
// box that counts them and names the first lines, once the script presents a frame.
TEST_F(ScriptBadInputTest, ManyErrorsOfOneKindGiveOneBoxThatCountsThem) {
  std::string body;
  for (int i = 0; i < 2000; ++i) body += "define N" + std::to_string(i) + " " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(Load(body + "wait 1\r\nA=1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('A'), 1);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(boxes[i].find(Tr(script_texts::kTableFull)), std::string::npos) << i;
    EXPECT_NE(boxes[i].find("define N" + std::to_string(1000 + i)), std::string::npos) << i;
  }
  const std::string lines = std::string(Tr(script_texts::kLineNumbered)) + ", ";
  EXPECT_NE(
      boxes[3].find(std::string(Tr(script_texts::kTableFull)) + "\n997" +
                    Tr(script_texts::kLinesSkipped) + "\n1004" + lines + "1005" + lines + "1006" +
                    lines + "1007" + lines + "1008" + Tr(script_texts::kLineNumbered) + ", ..."),
      std::string::npos)
      << boxes[3];
}

// A loop that never waits still presents a frame now and then: its window answers (a close is
// seen) and the frame pacing keeps it from spinning a processor behind an answered box.
TEST_F(ScriptBadInputTest, ALoopWithoutAWaitStillPresentsFramesAndSeesAClose) {
  int polls = 0;
  host_.onPoll = [&] {
    if (++polls == 3) host_.closing = true;
  };
  ASSERT_TRUE(Load("@loop\r\nA=A+1\r\ngoto loop\r\n"));
  EXPECT_TRUE(RunToEnd(200000));
  EXPECT_EQ(polls, 3);
  EXPECT_GT(Variable('A'), 10000);
  const std::int32_t stopped = Variable('A');
  EXPECT_TRUE(RunToEnd(1000));
  EXPECT_EQ(Variable('A'), stopped);
}

}  // namespace
}  // namespace halcyra
