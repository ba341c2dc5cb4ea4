// What halcyra-tool test counts as a script's statement lines and where its checkpoints stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/halcyra-tool/CheckpointList.h"
#include "tools/halcyra-tool/ScriptCoverage.h"

namespace halcyra {
namespace {

// Line 1 is the marker; comments, labels, lone braces and blank lines hold no statement.
constexpr char kScript[] =
    "N\r\n"
    "; a comment\r\n"
    "@label\r\n"
    "bg1 pier\r\n"
    "\r\n"
    "[S=1]{\r\n"
    "  }\r\n"
    "\tmsg \"Hello\"\r\n"
    "title";

TEST(ScriptCoverageTest, CountsStatementLinesAndNamesTheUnreachedOnes) {
  ScriptCoverage coverage;
  coverage.AddScript("scr/open.scr", kScript);
  coverage.AddScript("scr.dat(OPEN.SCR)", "N\nother\n");  // the loose script wins
  coverage.AddScript("scr/memory.scr", "N\nkaisou_end\n");
  // The place is matched without regard to case or slash direction, so "scr\Open.scr" counts for
  // scr/open.scr.
  coverage.Reached("scr\\Open.scr", 4);
  coverage.Reached("scr\\open.scr", 9);
  // A place in a script that was never added adds no figure, which is why only two figures follow.
  coverage.Reached("scr\\nowhere.scr", 2);
  const std::vector<ScriptCoverage::Figure> figures = coverage.Figures();
  // The archive member merges into scr/open.scr, so there are two figures, with scr/memory.scr
  // ahead of scr/open.scr.
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].script, "scr/memory.scr");
  EXPECT_FALSE(figures[0].entered);
  EXPECT_EQ(figures[1].script, "scr/open.scr");
  EXPECT_EQ(figures[1].statements, 4);
  EXPECT_EQ(figures[1].reached, 2);
  // The script no route entered is not listed line by line.
  const std::vector<ScriptCoverage::Place> unreached = coverage.Unreached();
  ASSERT_EQ(unreached.size(), 2u);
  EXPECT_EQ(unreached[0].script + ":" + std::to_string(unreached[0].line), "scr/open.scr:6");
  EXPECT_EQ(unreached[1].line, 8);
}

TEST(CheckpointListTest, ReadsNamedPlacesAndRefusesWhatCannotBeAFileName) {
  CheckpointList list;
  std::vector<std::string> errors;
  // A comment after the line number, a blank line and a comment line are all accepted without
  // error.
  EXPECT_TRUE(list.Parse("# comment\n\npier scr/open.scr 15   # before the first line\nhill_2 scr/square.scr 13\n", errors));
  EXPECT_TRUE(errors.empty());
  // Lookup folds case and backslashes like ScriptCoverage; a line one past the checkpoint finds
  // nothing.
  ASSERT_NE(list.At("scr\\open.scr", 15), nullptr);
  EXPECT_EQ(*list.At("scr\\open.scr", 15), "pier");
  EXPECT_EQ(*list.At("scr\\SQUARE.scr", 13), "hill_2");
  EXPECT_EQ(list.At("scr\\open.scr", 16), nullptr);

  EXPECT_FALSE(list.Parse("../up scr/open.scr 3\nx scr/open.scr 0\nx scr/open.scr 3 4\n", errors));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "tests/checkpoints.txt:1: the name \"../up\" may hold letters, digits, - and _ only");
  EXPECT_EQ(errors[1], "tests/checkpoints.txt:2: write NAME SCRIPT LINE, as in: harbour scr/open.scr 57");
  EXPECT_EQ(errors[2].substr(0, 24), "tests/checkpoints.txt:3:");

  // The mark must put "@check" right after the semicolon; with a space between, no name is read.
  EXPECT_EQ(CheckpointList::NameInMark(";@check harbour"), "harbour");
  EXPECT_EQ(CheckpointList::NameInMark("; @check harbour"), "");
  // Names may be at most 64 characters long.
  EXPECT_FALSE(CheckpointList::IsValidName(std::string(65, 'a')));
  EXPECT_TRUE(CheckpointList::IsValidName(std::string(64, 'a')));
}

}  // namespace
}  // namespace halcyra
