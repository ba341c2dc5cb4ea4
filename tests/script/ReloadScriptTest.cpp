// Reading the running script again in debug mode: the run goes on from the start of the line it
// was on in the new text, or from the last line when the text has become shorter, and keeps its
// old text when the new one cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/CScript.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

class ReloadScriptTest : public testing::ScriptFixture {
 protected:
  // Runs the first two assignments: the run stands on line 2.
  void RunTwoLines() {
    ASSERT_TRUE(Load("A=1\r\nB=2\r\nC=3\r\n"));
    ASSERT_TRUE(script_.Tick());
    ASSERT_TRUE(script_.Tick());
    ASSERT_EQ(script_.Reader().LineNumber(), 2);
  }
};

TEST_F(ReloadScriptTest, TheRunGoesOnAtTheSameLineOfTheEditedText) {
  struct Case {
    const char* edited;
    char variable;  // the one the next statement sets
    int value;
  };
  const Case cases[] = {{"A=10\r\nB=20\r\nC=30\r\n", 'B', 20},
                        {"; a new comment\r\nB=21\r\nC=31\r\n", 'B', 21},
                        {"A=12\r\n", 'A', 12},  // shorter: its last line
                        {"A=13\r\n\r\n\r\n", 'A', 13},  // blank lines do not count
                        {"A=14\r\nD=44", 'D', 44}};  // no line end at the end
  for (const Case& c : cases) {
    RunTwoLines();
    WriteScript("test", c.edited);
    ASSERT_TRUE(script_.ReloadScript()) << c.edited;
    ASSERT_TRUE(script_.Tick()) << c.edited;
    EXPECT_EQ(Variable(c.variable), c.value) << c.edited;
    EXPECT_EQ(script_.ScriptPath(), ScriptPath("test"));
  }
}

TEST_F(ReloadScriptTest, AScriptThatCannotBeReadLeavesTheOldTextRunning) {
  RunTwoLines();
  std::filesystem::remove(folder_.File("scr/test.scr"));
  EXPECT_FALSE(script_.ReloadScript());
  EXPECT_FALSE(Boxes().empty());
  EXPECT_EQ(script_.ScriptPath(), ScriptPath("test"));
  ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(Variable('C'), 3);
}

TEST_F(ReloadScriptTest, APendingSkipKeepsItsTarget) {
  RunTwoLines();
  engine_.jumpTargetLine = 40;
  ASSERT_TRUE(script_.ReloadScript());
  EXPECT_EQ(engine_.jumpTargetLine, 40);
}

}  // namespace
}  // namespace halcyra
