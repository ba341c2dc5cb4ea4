/*
 * Drives the script interpreter through the shared fixture: each test loads a script text, runs it
 * with RunToEnd or single Tick calls, then checks variables, flags, message boxes and the virtual
 * clock. The report constants are compared byte for byte against box texts, so they must stay in
 * the game's own encoding. Tests that need an archive build scr.dat with the archive tool and open
 * it through engine_.scripts before loading. A script written only into that archive can then be
 * loaded. Settings on engine_ and host_ are made before Load or Tick, so the statement under test
 * sees them.
 */
#include "script/CScript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "resource/ScrambleKey.h"
#include "script/InputState.h"
#include "tests/support/RunTool.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

// Shift-JIS reports, as the player reads them.
const std::string kUndefined = "\x96\xa2\x92\xe8\x8b`\x82\xcc\x83R\x83}\x83\x93\x83h";
const std::string kRanToTheEnd =
    "\x8d\xc5\x8c\xe3\x82\xdc\x82\xc5\x8e\xc0\x8ds\x82\xb5\x82\xdc\x82\xb5\x82\xbd";
const std::string kFlagOutOfRange =
    "\x83t\x83\x89\x83O\x82\xcc\x94\xcd\x88\xcd\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xe9";
const std::string kCannotAssign = "\x91\xe3\x93\xfc\x82\xc5\x82\xab\x82\xc8\x82\xa2";
const std::string kExtraSpace =
    "\x97]\x95\xaa\x82\xc8\x83X\x83y\x81[\x83X\x82\xaa\x93\xfc\x82\xc1\x82\xc4\x82\xa2\x82\xe9";
const std::string kOperationUnfinished =
    "\x89\x89\x8eZ\x82\xaa\x93r\x92\x86\x82\xc5\x8fI\x82\xed\x82\xc1\x82\xc4\x82\xa2\x82\xe9";
const std::string kBracketNotClosed =
    "\x8a\x87\x8c\xca\x82\xaa\x95\xc2\x82\xb6\x82\xc4\x82\xa2\x82\xc8\x82\xa2";
const std::string kBlockNotStarted =
    "\x95\xa1\x95\xb6\x82\xaa\x8aJ\x8en\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2";
const std::string kLabelNotFound =
    "\x83\x89\x83x\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe7\x82\xc8\x82\xa2";
const std::string kTableFull =
    "\x82\xb1\x82\xea\x88\xc8\x8f\xe3\x93o\x98^\x82\xc5\x82\xab\x82\xc8\x82\xa2";
const std::string kFileMissing =
    "\x83t\x83@\x83""C\x83\x8b\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2";
const std::string kBadCharacterInTime =
    "\x95s\x90\xb3\x82\xc8\x95\xb6\x8e\x9a\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7";
const std::string kCannotOpen = "\x83I\x81[\x83v\x83\x93\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
const std::string kDefineName = "\x8d\x44\x88\xd3";  // 好意

using ScriptTest = testing::ScriptFixture;

TEST_F(ScriptTest, AssignmentsClampFlagsAndWrapVariables) {
  // Flags hold 0 to 255: 300 becomes 255, 3-10 becomes 0 rather than -7, and 4*100 becomes 255.
  // Variables keep their sign and divide toward zero, so 7/2 gives 3 and -7/2 gives -3, and C=5
  // then C+=A gives 8. F7 is 8/3 = 2, and a flag index may be an expression.
  ASSERT_TRUE(Load("F2047=300\r\nF5=3\r\nF5-=10\r\nF6=4\r\nF6*=100\r\nA=7/2\r\nB=-7/2\r\n"
                   "C=5\r\nC+=A\r\nD=9\r\nD/=0\r\nF7=8\r\nF7/=3\r\nF1+A=1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Flag(2047), 255);
  EXPECT_EQ(Flag(5), 0);
  EXPECT_EQ(Flag(6), 255);
  EXPECT_EQ(Variable('A'), 3);
  EXPECT_EQ(Variable('B'), -3);
  EXPECT_EQ(Variable('C'), 8);
  EXPECT_EQ(Variable('D'), 0);  // division by zero reports and gives 0
  EXPECT_EQ(Flag(7), 2);
  EXPECT_EQ(Flag(4), 1);  // F1+A names flag 1 + 3
}

TEST_F(ScriptTest, AFlagBeyondTheLastEndsTheRun) {
  // F2047 is accepted in the test above, so 2048 is the first index past the table. The run stops
  // on that line and A=2 is never reached, leaving A at 1.
  ASSERT_TRUE(Load("A=1\r\nF2048=1\r\nA=2\r\n"));
  EXPECT_FALSE(RunToEnd());
  EXPECT_TRUE(Reported(kFlagOutOfRange));
  EXPECT_EQ(Variable('A'), 1);
}

TEST_F(ScriptTest, DefinesExpandInAssignmentsAndConditions) {
  // The defined name stands for F100 both as an assignment target and inside brackets. It is set
  // to 3, then 2 is added to give 5, so [name=5] holds and A is set.
  ASSERT_TRUE(Load("define " + kDefineName + " F100\r\n" + kDefineName + "=3\r\n" + kDefineName +
                   "+=2\r\n[" + kDefineName + "=5]{\r\nA=1\r\n}\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Flag(100), 5);
  EXPECT_EQ(Variable('A'), 1);
}

TEST_F(ScriptTest, AMessageLikeTokenWithAnEqualsSignCannotBeAssigned) {
  // The first token is neither a variable nor a flag, so its '=' is reported as kCannotAssign and
  // RunToEnd returns false.
  ASSERT_TRUE(Load("\x82\xa0=1\r\n"));
  EXPECT_FALSE(RunToEnd());
  EXPECT_TRUE(Reported(kCannotAssign));
}

TEST_F(ScriptTest, ConditionsChainLeftToRightAndSkipNestedBlocks) {
  // With F1=1, F2=4 and A=3, the first condition reads (1 & true) | true and sets B=1. The false
  // [F1=0] block is skipped whole, including its nested block and the } after the comment marker,
  // so B is never overwritten by 99, 98 or 97.
  ASSERT_TRUE(Load("F1=1\r\nF2=4\r\nA=3\r\n"
                   "[F1=1&F2>3|A<5]{\r\nB=1\r\n}\r\n"
                   "[F1=0]{\r\nB=99\r\n[A=3]{\r\nB=98\r\n}\r\n; a } in a comment\r\nB=97\r\n}\r\n"
                   "[A>=3]{\r\nC=1\r\n}\r\n[A!3]{\r\nD=1\r\n}\r\n[A<=2]{\r\nE=1\r\n}\r\n"
                   "[F1]{\r\nG=1\r\n}\r\n[F2=4&A=2]{\r\nH=1\r\n}\r\n[A==3]{\r\nI=1\r\n}\r\n"));
  EXPECT_TRUE(RunToEnd());
  // ! means not equal and == is accepted like =. A bare [F1] does not hold even though F1 is 1,
  // and [F2=4&A=2] fails on its second term. None of these forms raises a box.
  const std::pair<char, int> expected[] = {{'B', 1}, {'C', 1}, {'D', 0}, {'E', 0},
                                           {'G', 0}, {'H', 0}, {'I', 1}};
  for (const auto& [name, value] : expected) EXPECT_EQ(Variable(name), value) << name;
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScriptTest, ConditionFaults) {
  struct Case {
    const char* script;
    std::string report;
    bool runGoesOn;
  };
  // runGoesOn tells whether RunToEnd still reaches the end after the report. Only the blank before
  // an operator lets the run continue.
  const Case cases[] = {
      {"[A=]{\r\n}\r\n", kOperationUnfinished, false},
      {"A=3\r\n[A=3]B=1\r\n", kBlockNotStarted, false},
      {"[A=4]}\r\n", kBracketNotClosed, false},
      {"[F3000=1]{\r\n}\r\n", kFlagOutOfRange, false},
      {"A=3\r\n[A =3]{\r\nB=1\r\n}\r\n", kExtraSpace, true},
  };
  for (const Case& c : cases) {
    // Resets the shared state so that a variable set by one case cannot satisfy the next. The B
    // checked after the loop therefore comes from the last case alone.
    engine_.state->Clear();
    ASSERT_TRUE(Load(c.script));
    EXPECT_EQ(RunToEnd(), c.runGoesOn) << c.script;
    EXPECT_TRUE(Reported(c.report)) << c.script;
  }
  EXPECT_EQ(Variable('B'), 1);  // the last case's blank was reported and its condition held
}

TEST_F(ScriptTest, IgnoringBranchesEntersEveryBlockAndSkipsJumps) {
  // With branches ignored, every block is entered, so [A=1] runs although A is 0. A goto to an
  // absent label is passed without a report, and C=1 still runs.
  engine_.ignoreBranches = true;
  ASSERT_TRUE(Load("[A=1]{\r\nB=1\r\n}\r\ngoto nowhere\r\nC=1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('B'), 1);
  EXPECT_EQ(Variable('C'), 1);
}

// The debug walk goes on to the next script of the archive, passing over the tables that share
// it (a member "b.txt" lies between "a.scr" and "c.scr").
TEST_F(ScriptTest, TheDebugWalkStepsOverArchiveMembersThatAreNotScripts) {
  // Builds scr.dat from three members, of which b.txt is not a script, and opens it. WriteScript
  // then gives c a loose copy that sets C. The loop stops as soon as C is 1 or after four ticks.
  for (const char* member : {"pack/a.scr", "pack/b.txt", "pack/c.scr"}) folder_.Write(member, "x");
  ASSERT_EQ(testing::RunTool(folder_, {"arc", "pack", folder_.File("scr.dat"), folder_.File("pack")}), 0)
      << folder_.Read("stderr.txt");
  ASSERT_TRUE(engine_.scripts.Open("scr.dat", false, false));
  WriteScript("c", "C=1\r\n");
  engine_.ignoreBranches = true;
  ASSERT_TRUE(Load("A=1\r\n", "a"));
  for (int step = 0; step < 4 && Variable('C') == 0; ++step) ASSERT_TRUE(script_.Tick());
  EXPECT_EQ(Variable('C'), 1);
  EXPECT_EQ(engine_.state->ScriptName(), "c");
  EXPECT_TRUE(Boxes().empty());
}

// A script error's caption names the file its line came from: the loose file by its path in the
// game folder, an archive member by its name.
TEST_F(ScriptTest, TheErrorCaptionNamesTheFileAndTheLine) {
  folder_.Write("pack/packed.scr", "NA=1\r\nA=2\r\nnonsense\r\n");
  ASSERT_EQ(testing::RunTool(folder_, {"arc", "pack", folder_.File("scr.dat"), folder_.File("pack")}), 0)
      << folder_.Read("stderr.txt");
  ASSERT_TRUE(engine_.scripts.Open("scr.dat", false, false));
  const struct {
    const char* name;
    bool loose;
    const char* caption;
  } cases[] = {{"loose", true, "scr/loose.scr (2)"}, {"packed", false, "packed.scr (3)"}};
  for (const auto& c : cases) {
    if (c.loose) WriteScript(c.name, "A=1\r\nnonsense\r\n");
    ASSERT_TRUE(script_.LoadScript(ScriptPath(c.name), true)) << c.name;
    EXPECT_TRUE(RunToEnd()) << c.name;
    ASSERT_FALSE(platform_.MessageBoxes().empty()) << c.name;
    EXPECT_EQ(platform_.MessageBoxes().back().request.caption, c.caption);
  }
}

TEST_F(ScriptTest, GotoFindsLabelsAnywhere) {
  // goto later passes over A=2 and over B=1, which stands before the label on its line, and
  // resumes with C=1. Inside the [D=0] block, goto back leaves the block, skips E=1 and runs E+=10
  // on the label's line, so E ends at 10.
  ASSERT_TRUE(Load("A=1\r\ngoto later\r\nA=2\r\nB=1 @later C=1\r\n[D=0]{\r\nD=1\r\ngoto back\r\n}\r\n"
                   "E=1\r\n@back E+=10\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('A'), 1);
  EXPECT_EQ(Variable('B'), 0);
  EXPECT_EQ(Variable('C'), 1);
  EXPECT_EQ(Variable('E'), 10);
}

// The box names the goto's own line, not the last line the search read.
TEST_F(ScriptTest, GotoToAMissingLabelOrOneAtTheVeryEndFails) {
  for (const char* script : {"goto none\r\n", "goto last\r\n@last",
                             "A=1\r\n\r\ngoto none\r\nB=1\r\nC=1\r\n"}) {
    ASSERT_TRUE(Load(script));
    EXPECT_FALSE(RunToEnd()) << script;
    EXPECT_TRUE(Reported(kLabelNotFound)) << script;
    const std::string gotoLine = std::strstr(script, "A=1") != nullptr ? "(3)" : "(1)";
    ASSERT_FALSE(platform_.MessageBoxes().empty());
    EXPECT_NE(platform_.MessageBoxes().back().request.caption.find(gotoLine), std::string::npos)
        << platform_.MessageBoxes().back().request.caption;
    EXPECT_NE(platform_.MessageBoxes().back().request.text.find("goto "), std::string::npos)
        << script;
  }
}

TEST_F(ScriptTest, ParamCalcOrdersTheScores) {
  // F771 to F775 are the inputs for ids 1 to 5. param_calc writes ids to F0 and F1 in order. A and
  // B keep the first run's top two before the second run rewrites F0 and F1.
  ASSERT_TRUE(Load("F771=30\r\nF772=28\r\nF773=30\r\nF774=32\r\nF775=16\r\nparam_calc\r\n"
                   "A=F0\r\nB=F1\r\n"
                   "F771=15\r\nF772=28\r\nF773=0\r\nF774=0\r\nF775=16\r\nparam_calc\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('A'), 1);  // five equal scores keep their order
  EXPECT_EQ(Variable('B'), 2);
  EXPECT_EQ(Flag(0), 2);        // 1000 (id 2) and 1000 (id 5) before 500 (id 1)
  EXPECT_EQ(Flag(1), 5);
}

TEST_F(ScriptTest, RandomStaysBelowItsLimit) {
  // random 0 gives R=0. Forty draws with limit 6 go to F10 through F49. Their smallest and largest
  // must be 0 and 5, so each draw falls in 0 to limit-1.
  std::string script = "random 0\r\nZ=R\r\n";
  for (int i = 0; i < 40; ++i) script += "random 6\r\nF" + std::to_string(10 + i) + "=R\r\n";
  ASSERT_TRUE(Load(script));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('Z'), 0);
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) seen.insert(Flag(10 + i));
  EXPECT_EQ(*seen.rbegin(), 5);
  EXPECT_EQ(*seen.begin(), 0);
}

TEST_F(ScriptTest, UnknownWordsAreReportedOneTokenAtATime) {
  ASSERT_TRUE(Load("nonsense 1 2\r\n@label\r\nset_ff x\r\nmacro y\r\nminigame\r\n"));
  EXPECT_TRUE(RunToEnd());
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  for (const std::string& box : boxes) EXPECT_NE(box.find(kUndefined), std::string::npos);
  EXPECT_NE(boxes[0].find("nonsense"), std::string::npos);
  EXPECT_NE(boxes[2].find(" 2"), std::string::npos);
}

// Without and with the debug walk through every script: with no script after this one (the
// archive holds none) the walk has ended too, and the engine idles instead of spinning.
class ScriptEndTest : public ScriptTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScriptEndTest, TheEndIsReportedOnceThenTheEngineIdles) {
  // With ignoreBranches off and on, the end gives one kRanToTheEnd box and sets
  // EndOfScriptReported. Further ticks raise no more boxes.
  engine_.ignoreBranches = GetParam();
  ASSERT_TRUE(Load("A=1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(script_.Tick());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(kRanToTheEnd), std::string::npos);
  EXPECT_TRUE(script_.EndOfScriptReported());
  // Three idle ticks must advance the virtual clock by exactly 300 ms, 100 ms per tick.
  const std::uint32_t before = platform_.Ticks();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(script_.Tick());
  EXPECT_EQ(platform_.Ticks() - before, 300u);
  EXPECT_EQ(Boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PlainAndWalking, ScriptEndTest, ::testing::Bool());

TEST_F(ScriptTest, DefineTableHoldsAThousandNames) {
  // kDefineName counts once, because its second define replaces F1 with F2. Adding the 999
  // numbered names makes 1000, which fills the table, so the name defined next is reported as
  // kTableFull. RunToEnd is given 5000 for a script of 1003 lines.
  std::string script = "define " + kDefineName + " F1\r\ndefine " + kDefineName + " F2\r\n";
  for (int i = 1; i < 1000; ++i) script += "define \x82\xa0" + std::to_string(i) + " F3\r\n";
  script += "define \x82\xa2x F4\r\n" + kDefineName + "=7\r\n";
  ASSERT_TRUE(Load(script));
  EXPECT_TRUE(RunToEnd(5000));
  EXPECT_EQ(Flag(2), 7);  // the second define of a name replaced its value
  EXPECT_TRUE(Reported(kTableFull));
}

TEST_F(ScriptTest, WaitTimesFollowTheVirtualClock) {
  // Seconds may carry a decimal point: 1.5 gives 1500 ms and 0.25 gives 250. wait A takes no time
  // and raises no box. Each wait may overrun by under 34 ms, which is two 17 ms frames.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"wait 1.5\r\n", 1500}, {"wait 2\r\n", 2000}, {"sleep 0.25\r\n", 250}, {"wait A\r\n", 0}};
  for (const auto& [script, milliseconds] : cases) {
    ASSERT_TRUE(Load(script));
    const std::uint32_t before = platform_.Ticks();
    ASSERT_TRUE(script_.Tick());
    const std::uint32_t waited = platform_.Ticks() - before;
    EXPECT_GE(waited, milliseconds) << script;
    EXPECT_LT(waited, milliseconds + 34) << script;  // at most two frame intervals more
  }
  EXPECT_TRUE(Boxes().empty());
  // A comma is not taken as a decimal point: 1,5 is reported as kBadCharacterInTime.
  ASSERT_TRUE(Load("wait 1,5\r\n"));
  ASSERT_TRUE(script_.Tick());
  EXPECT_TRUE(Reported(kBadCharacterInTime));
}

TEST_F(ScriptTest, AClickDuringAWaitSetsCAndEndsItOnlyWhenClicksCancel) {
  // For both settings, a click that arrives before the wait sets C to 1, turns auto mode off and
  // is consumed. Only with clickCancel does the wait end within one 17 ms frame instead of lasting
  // its full 1000 ms.
  for (const bool clickCancels : {true, false}) {
    engine_.settings.effect.clickCancel = clickCancels;
    engine_.autoMode = true;
    // C is reset here because the first pass leaves it at 1.
    engine_.state->variables['C' - 'A'] = 0;
    ASSERT_TRUE(Load("wait 1\r\n"));
    engine_.input.SetInput(kInputAdvance, true);
    const std::uint32_t before = platform_.Ticks();
    ASSERT_TRUE(script_.Tick());
    const std::uint32_t waited = platform_.Ticks() - before;
    EXPECT_EQ(Variable('C'), 1) << clickCancels;
    EXPECT_FALSE(engine_.autoMode) << clickCancels;
    EXPECT_FALSE(engine_.input.IsLatched(kInputAdvance));
    if (clickCancels) {
      EXPECT_LT(waited, 17u);
    } else {
      EXPECT_GE(waited, 1000u);
    }
  }
}

TEST_F(ScriptTest, CtrlAndSkipModeCutWaitsButNotSleeps) {
  // cut says whether the 5 s statement ends early. Each statement is tried once with Ctrl held and
  // skip mode off, and once the other way round. wait ends early both times, and sleep never does.
  const std::pair<const char*, bool> cases[] = {{"wait 5\r\n", true}, {"sleep 5\r\n", false}};
  for (const auto& [line, cut] : cases) {
    for (const bool byCtrl : {true, false}) {
      host_.ctrlDown = byCtrl;
      engine_.skipMode = !byCtrl;
      ASSERT_TRUE(Load(line));
      const std::uint32_t before = platform_.Ticks();
      ASSERT_TRUE(script_.Tick());
      EXPECT_EQ(platform_.Ticks() - before < 5000u, cut) << line << byCtrl;
    }
  }
}

TEST_F(ScriptTest, WaitGivesWayToAReturnToTheTitle) {
  // A pending return to the title ends wait 100 before its 100 ms pass.
  host_.titleRequested = true;
  ASSERT_TRUE(Load("wait 100\r\n"));
  const std::uint32_t before = platform_.Ticks();
  ASSERT_TRUE(script_.Tick());
  EXPECT_LT(platform_.Ticks() - before, 100u);
}

TEST_F(ScriptTest, ChangeLoadsAnotherScriptAndKeepsTheState) {
  // The second script reads A from the first, so B = 5 + 1 = 6. ScriptPath keeps the backslash
  // form, while ScriptName holds the bare name.
  WriteScript("second", "B=A+1\r\n");
  ASSERT_TRUE(Load("A=5\r\nchange second\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('B'), 6);
  EXPECT_EQ(engine_.state->ScriptName(), "second");
  EXPECT_EQ(script_.ScriptPath(), "scr\\second.scr");
}

TEST_F(ScriptTest, ChangeToAMissingScriptGoesOnWithTheCurrentOne) {
  // The missing script is reported as kFileMissing and the next line of the current script runs,
  // so A becomes 1 and the name stays test.
  ASSERT_TRUE(Load("change nowhere\r\nA=1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Reported(kFileMissing));
  EXPECT_EQ(Variable('A'), 1);
  EXPECT_EQ(engine_.state->ScriptName(), "test");
}

TEST_F(ScriptTest, TitleClearsTheStateAndLoadsTheTitleScript) {
  // title clears A and F9 and drops the rest of this script, so B=1 never runs. The open script it
  // loads sets C, and formatNumber is expected to be 700 afterwards.
  WriteScript("open", "C=1\r\n");
  ASSERT_TRUE(Load("A=5\r\nF9=1\r\ntitle\r\nB=1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(engine_.state->ScriptName(), "open");
  EXPECT_EQ(Variable('A'), 0);
  EXPECT_EQ(Flag(9), 0);
  EXPECT_EQ(Variable('B'), 0);
  EXPECT_EQ(Variable('C'), 1);
  EXPECT_EQ(engine_.state->formatNumber, 700);
}

TEST_F(ScriptTest, NameCheckComparesTheHerosName) {
  // With the default hero name, name_check sets V to 1. Once the name is replaced by the two bytes
  // below, it sets V to 0.
  ASSERT_TRUE(Load("name_check\r\nA=V\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('A'), 1);
  engine_.settings.user.name = "\x8d\x44";
  ASSERT_TRUE(Load("name_check\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('V'), 0);
}

TEST_F(ScriptTest, AScrambledScriptRunsLikeItsPlainForm) {
  // Only the bytes after the leading X are scrambled, with key 0. The loaded run must give B =
  // 2*21 = 42, the same as the plain text.
  const std::string body = "A=2\r\n[A=2]{\r\nB=A*21\r\n}\r\n";
  std::string scrambled = "X" + body;
  Scramble(reinterpret_cast<std::uint8_t*>(scrambled.data()) + 1, body.size(), 0);
  folder_.Write("scr/x.scr", scrambled);
  ASSERT_TRUE(script_.LoadScript("scr\\x.scr", true));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('B'), 42);
}

TEST_F(ScriptTest, LooseScriptsWinOverTheArchiveAndLoadFailuresAreReported) {
  // A missing loose file and an empty one both make LoadScript return false. The caption numbers
  // 489 and 496 tell the two failures apart.
  ASSERT_FALSE(script_.LoadScript("scr\\absent.scr", true));
  EXPECT_TRUE(Reported(kCannotOpen));
  EXPECT_NE(platform_.MessageBoxes().back().request.caption.find("SCRIPT (489)"), std::string::npos);
  folder_.Write("scr/empty.scr", "");
  ASSERT_FALSE(script_.LoadScript("scr\\empty.scr", true));
  EXPECT_NE(platform_.MessageBoxes().back().request.caption.find("SCRIPT (496)"), std::string::npos);
}

TEST_F(ScriptTest, VoiceStatementsAreRegisteredInTextOrder) {
  // Load puts one byte before the body, so offsets are measured in text. There are six entries: vo
  // a1, vo_sel itself, three at voSel+7 where its argument 3 starts after the 7 bytes of "vo_sel
  // ", and vox with its tab. xvo, the comment line and the trailing ;vo add none.
  const std::string body = "\r\nvo a1\r\nvo_sel 3\r\nxvo no\r\n; vo hidden\r\nA=1 ;vo\r\nvox\tb2\r\n";
  ASSERT_TRUE(Load(body));
  const std::string path = ScriptPath("test");
  const std::string text = "N" + body;
  const int firstVo = static_cast<int>(text.find("vo a1"));
  const int voSel = static_cast<int>(text.find("vo_sel"));
  const int vox = static_cast<int>(text.find("vox"));
  EXPECT_EQ(engine_.readList.RegisteredCount(path), 6);
  EXPECT_EQ(engine_.readList.GetOffset(path, 0), firstVo);
  EXPECT_EQ(engine_.readList.GetOffset(path, 1), voSel);
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(engine_.readList.GetOffset(path, n), voSel + 7) << n;
  EXPECT_EQ(engine_.readList.GetOffset(path, 5), vox);
}

// The marker byte is no text: a voice statement on the first line gets its own number, so the
// message after it is not taken for the next one.
TEST_F(ScriptTest, AVoiceStatementOnTheFirstLineIsRegistered) {
  // The first vo sits at offset 1, after the marker byte. The second sits at 1 + 7, the length of
  // vo a1 with its line end, which gives 8.
  ASSERT_TRUE(Load("vo a1\r\nvo a2\r\n"));
  const std::string path = ScriptPath("test");
  EXPECT_EQ(engine_.readList.RegisteredCount(path), 2);
  EXPECT_EQ(engine_.readList.GetOffset(path, 0), 1);
  EXPECT_EQ(engine_.readList.GetOffset(path, 1), 8);
}

// A new script starts with nothing of the old one's choices, requests and wait states.
TEST_F(ScriptTest, LoadingAScriptForgetsTheChoicesAndRequestsOfTheLastOne) {
  // Each field below is set the way a previous script could leave it, and Load must reset every
  // one of them.
  engine_.choices.texts[0] = "old";
  engine_.choices.registered = 1;
  engine_.choices.lines = 1;
  engine_.requests.quickSave = true;
  engine_.requests.previousChoice = true;
  engine_.requests.hideWindow = true;
  engine_.waitingForInput = true;
  engine_.backlogOpen = true;
  ASSERT_TRUE(Load("A=1\r\n"));
  EXPECT_EQ(engine_.choices.registered, 0);
  EXPECT_EQ(engine_.choices.lines, 0);
  EXPECT_EQ(engine_.choices.texts[0], "");
  EXPECT_FALSE(engine_.requests.quickSave);
  EXPECT_FALSE(engine_.requests.previousChoice);
  EXPECT_FALSE(engine_.requests.hideWindow);
  EXPECT_FALSE(engine_.waitingForInput);
  EXPECT_FALSE(engine_.backlogOpen);
}

TEST_F(ScriptTest, NothingIsRegisteredWhileTheNoSaveFlagIsSet) {
  // A nonzero kNoSaveFlag keeps Load from registering the voice lines of this script.
  engine_.state->flags[GameState::kNoSaveFlag] = 1;
  ASSERT_TRUE(Load("\r\nvo a\r\nvo b\r\n"));
  EXPECT_EQ(engine_.readList.RegisteredCount(ScriptPath("test")), -1);  // not even listed
}

}  // namespace
}  // namespace halcyra
