/*
 * Checks how a parameter string is cut into separate arguments, and that StartProgram says whether
 * the program could be started. Quotes keep blanks inside one argument and are themselves removed.
 * A quoted part joins whatever touches it. An unclosed quote runs to the end of the string.
 */
#include "platform/files/ProgramLaunch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halcyra {
namespace {

TEST(ProgramLaunchTest, ParametersAreCutAtBlanksOutsideQuotes) {
  struct Case {
    const char* parameters;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", {}},
      {"file.scr", {"file.scr"}},
      {"-n12  \tfile.scr ", {"-n12", "file.scr"}},
      {"+12 \"/home/a writer/scr/open.scr\"", {"+12", "/home/a writer/scr/open.scr"}},
      {"--line=\"12\"x", {"--line=12x"}},
      {"\"\"", {""}},
      {"\"unclosed quote", {"unclosed quote"}},
      {"a;rm -rf x|y", {"a;rm", "-rf", "x|y"}},  // no shell: these are plain characters
  };
  for (const Case& c : cases) EXPECT_EQ(SplitParameters(c.parameters), c.arguments) << c.parameters;
}

TEST(ProgramLaunchTest, AProgramThatCannotBeStartedIsReported) {
  // An empty program name and a path that does not exist both give false; a program that runs
  // gives true.
  EXPECT_FALSE(StartProgram("", "x"));
  EXPECT_FALSE(StartProgram("/nonexistent/halcyra-editor", "file.scr"));
  EXPECT_TRUE(StartProgram("true", "file.scr"));
}

}  // namespace
}  // namespace halcyra
