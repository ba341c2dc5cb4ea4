// A statement whose line holds too few arguments is stopped where it stands: one box that names
// the file, the line and the statement and says what it wanted, and the lines below still run
// as the statements they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/ScriptTexts.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

using ScriptTest = testing::ScriptFixture;

TEST_F(ScriptTest, MissingArgumentsAreReportedWhereTheStatementStands) {
  struct Case {
    const char* statement;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"window 0 0 400", "window: 12 numbers and names expected, 3 given"},
      {"wait", "wait: 1 seconds expected, 0 given"},
      {"bg1_fi", "bg1_fi: 1 picture expected, 0 given"},
      {"se rain", "se: 2 names and words expected, 1 given"},
      {"posi 1 2 ; the y is missing", "posi: 3 numbers expected, 2 given"},
      {"define \"a b\"", "define: 2 words expected, 1 given"},
  };
  for (const Case& c : cases) {
    const std::size_t before = Boxes().size();
    ASSERT_TRUE(Load(std::string("A=1\r\n") + c.statement + "\r\nA=5\r\n")) << c.statement;
    EXPECT_TRUE(RunToEnd()) << c.statement;
    // The line below was not taken as an argument: it ran.
    EXPECT_EQ(Variable('A'), 5) << c.statement;
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), before + 1) << c.statement;
    const std::string text = std::string(Tr(script_texts::kScriptErrorHeading)) + "\n" +
                             Tr(script_texts::kMissingArguments) + " \n" + c.statement + "\n" +
                             c.expected;
    EXPECT_EQ(boxes.back(), text);
    EXPECT_EQ(platform_.MessageBoxes().back().request.caption, "scr/test.scr (2)");
  }
}

TEST_F(ScriptTest, AQuotedArgumentWithBlanksCountsOnce) {
  ASSERT_TRUE(Load("define \"a b\" c\r\nA=5\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Variable('A'), 5);
}

}  // namespace
}  // namespace halcyra
