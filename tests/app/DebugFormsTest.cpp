/*
 * Tests the debug dialogs on a Dialog object. For the flag form it covers the grid of flags, the
 * start field, the scroll bar and paging buttons, the variable rows and the macro lookup. For the
 * jump form it covers line-number parsing and the answer from scripted input. For the debug form
 * it covers the clipboard text, the editor parameter template, the read-only scene fields and the
 * editor group. FlagFormTest fills flags and variables with values derived from their positions,
 * so each expected string can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/TDebugForm.h"
#include "app/TFlagForm.h"
#include "app/TJumpForm.h"
#include "platform/window/HeadlessPlatform.h"
#include "script/GameState.h"
#include "tests/support/IgnoredEvents.h"

namespace halcyra {
namespace {

// Splits on '\n' and drops it; a closing newline adds no empty line, so a grid's size counts its
// header and its rows.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

class FlagFormTest : public ::testing::Test {
 protected:
  FlagFormTest() {
    state_.Clear();
    for (int flag = 0; flag < GameState::kFlagCount; ++flag) {
      // Flag n holds n % 251, so values wrap: flag 251 shows 0 and flag 300 shows 49.
      state_.flags[flag] = static_cast<std::uint8_t>(flag % 251);
    }
    for (int index = 0; index < GameState::kVariableCount; ++index) {
      // Variable i holds (i + 1) * 1000 - 7: A is 993, B 1993, J 9993 and Z 25993.
      state_.variables[index] = (index + 1) * 1000 - 7;
    }
    // Built once here; every later change reaches the grid through the Dialog's setters.
    form_.Build(dialog_);
  }

  // The grid is a single caption: the header line first, then one line per row of ten.
  std::vector<std::string> Grid() const {
    return Lines(dialog_.Find(TFlagForm::kFlagGrid)->caption);
  }
  // The start field's text, which scrolling and paging rewrite.
  const std::string& Start() const { return dialog_.Find(TFlagForm::kStart)->text; }

  GameState state_;
  CList defines_;
  TFlagForm form_{state_, defines_};
  Dialog dialog_;
};

TEST_F(FlagFormTest, TheGridShowsTenRowsOfTenFlagsFromTheStart) {
  const std::vector<std::string> grid = Grid();
  // The header plus ten rows.
  ASSERT_EQ(grid.size(), 11u);
  EXPECT_EQ(grid[0], "      +0  +1  +2  +3  +4  +5  +6  +7  +8  +9");
  EXPECT_EQ(grid[1], "   0   0   1   2   3   4   5   6   7   8   9");
  ASSERT_TRUE(dialog_.SetText(TFlagForm::kStart, "250"));
  // The row base is padded to four columns; flag 251 wraps to 0.
  EXPECT_EQ(Grid()[1], " 250 250   0   1   2   3   4   5   6   7   8");
  // The tenth row starts at 250 + 90 = 340, whose flag holds 340 - 251 = 89.
  EXPECT_EQ(Grid()[10], " 340  89  90  91  92  93  94  95  96  97  98");
}

// Rows stop below the last flag; the start stays within the flags whatever is typed.
TEST_F(FlagFormTest, RowBasesStayBelowTheLastFlag) {
  struct Case {
    const char* start;
    std::size_t rows;
    const char* firstBase;
  };
  // From 2000 the rows 2000, 2010, 2020, 2030 and 2040 remain, so five; 9999 falls back to the
  // last flag 2047; a negative, non-numeric or empty start gives 0; "12x" reads its leading digits
  // as 12.
  const Case cases[] = {{"2000", 5, "2000"}, {"2030", 2, "2030"}, {"2047", 1, "2047"},
                        {"9999", 1, "2047"},  {"-5", 10, "   0"},  {"abc", 10, "   0"},
                        {"", 10, "   0"},     {"12x", 10, "  12"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(dialog_.SetText(TFlagForm::kStart, c.start));
    const std::vector<std::string> grid = Grid();
    ASSERT_EQ(grid.size(), c.rows + 1) << c.start;
    EXPECT_EQ(grid[1].substr(0, 4), c.firstBase) << c.start;
  }
  ASSERT_TRUE(dialog_.SetText(TFlagForm::kStart, "2040"));
  // 2040 % 251 is 32, and the row ends after eight flags.
  EXPECT_EQ(Grid().back(), "2040  32  33  34  35  36  37  38  39");  // 2040..2047 only
}

TEST_F(FlagFormTest, TheScrollBarRunsThroughEveryFlagRowByRowAndFollowsTheStart) {
  struct Case {
    int row;
    const char* start;
  };
  // Scroll position r sets the start to r * 10; 300 stops at row 204 (start 2040) rather than
  // 2047, and -4 stops at 0.
  const Case cases[] = {{25, "250"}, {204, "2040"}, {300, "2040"}, {0, "0"}, {-4, "0"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(dialog_.SetValue(TFlagForm::kScroll, c.row)) << c.row;
    EXPECT_EQ(Start(), c.start) << c.row;
    // The row base is the start right-aligned in four characters.
    EXPECT_EQ(Grid()[1].substr(0, 4), std::string(4 - std::string(c.start).size(), ' ') + c.start);
  }
  ASSERT_TRUE(dialog_.SetText(TFlagForm::kStart, "1234"));
  // Typing 1234 sets the scroll to 1234 / 10 = 123, truncated.
  EXPECT_EQ(dialog_.Find(TFlagForm::kScroll)->value, 123);
  ASSERT_TRUE(dialog_.Press(TFlagForm::kNext));
  // Next moves the start to 1334, and the scroll follows to 133.
  EXPECT_EQ(dialog_.Find(TFlagForm::kScroll)->value, 133);
}

TEST_F(FlagFormTest, PagingMovesByAHundredWithinTheBounds) {
  struct Case {
    const char* start;
    const char* button;
    const char* after;
  };
  // Next adds 100 up to 2000 and Prev subtracts 100 down to 0; 2047 lies above the cap, so Next
  // brings it down to 2000.
  const Case cases[] = {{"0", TFlagForm::kNext, "100"},     {"1950", TFlagForm::kNext, "2000"},
                        {"2000", TFlagForm::kNext, "2000"}, {"150", TFlagForm::kPrev, "50"},
                        {"50", TFlagForm::kPrev, "0"},      {"2047", TFlagForm::kNext, "2000"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(dialog_.SetText(TFlagForm::kStart, c.start));
    ASSERT_TRUE(dialog_.Press(c.button));
    EXPECT_EQ(Start(), c.after) << c.start << " " << c.button;
    EXPECT_EQ(Grid()[1].substr(0, 4), std::string(4 - std::string(c.after).size(), ' ') + c.after);
  }
  // Paging never closes the dialog: no answer is set.
  EXPECT_FALSE(dialog_.Answer().has_value());
}

// Rows of nine variables, letters over values, so that K..Z are not cut off at the screen's edge.
TEST_F(FlagFormTest, TheVariablesShowEveryLetterButFAsValuesInRowsThatFit) {
  // Three pairs of a letter row over a value row, holding 9 + 9 + 8 letters.
  const std::vector<std::string> rows = Lines(dialog_.Find(TFlagForm::kSystemGrid)->caption);
  ASSERT_EQ(rows.size(), 6u);
  // Each column is eight characters wide, so a row is 72 or 64 characters long.
  const std::size_t widths[] = {9 * 8, 9 * 8, 9 * 8, 9 * 8, 8 * 8, 8 * 8};
  for (std::size_t row = 0; row < rows.size(); ++row) EXPECT_EQ(rows[row].size(), widths[row]) << row;
  EXPECT_EQ(rows[0].substr(0, 16), "       A       B");
  EXPECT_EQ(rows[1].substr(0, 16), "     993    1993");
  // F, the sixth column, shows X's where a value would be.
  EXPECT_EQ(rows[1].substr(5 * 8, 8), " XXXXXXX");
  EXPECT_EQ(rows[2].substr(0, 16), "       J       K");
  EXPECT_EQ(rows[3].substr(0, 8), "    9993");
  EXPECT_EQ(rows[4].substr(7 * 8, 8), "       Z");
  // Z is variable 25: 26 * 1000 - 7.
  EXPECT_EQ(rows[5].substr(7 * 8, 8), "   25993");
}

TEST_F(FlagFormTest, AMacroShowsItsDefinitionAndTheValueOfTheFlagItNames) {
  // F300 names flag 300, which holds 49; F5000 lies past the flags and "12" names no flag, so both
  // show their definition with an empty value.
  ASSERT_TRUE(defines_.Add("met", "F300"));
  ASSERT_TRUE(defines_.Add("far", "F5000"));
  ASSERT_TRUE(defines_.Add("speed", "12"));
  struct Case {
    const char* name;
    const char* definition;
    const char* value;
  };
  // An unknown or empty name clears both fields.
  const Case cases[] = {{"met", "F300", "49"}, {"far", "F5000", ""}, {"speed", "12", ""},
                        {"none", "", ""},      {"", "", ""}};
  for (const Case& c : cases) {
    ASSERT_TRUE(dialog_.SetText(TFlagForm::kMacro, c.name));
    EXPECT_EQ(dialog_.Find(TFlagForm::kDefine)->text, c.definition) << c.name;
    EXPECT_EQ(dialog_.Find(TFlagForm::kValue)->text, c.value) << c.name;
  }
}

TEST(JumpFormTest, OnlyALineNumberAboveZeroIsATarget) {
  struct Case {
    const char* text;
    int line;
  };
  // Only plain digits from 1 to 31999 give a line; zero, a sign, a leading space, trailing
  // letters, 32000 and an overflowing number all give 0.
  const Case cases[] = {{"12", 12},  {"1", 1},     {"0", 0},     {"", 0},         {"abc", 0},
                        {"12a", 0},  {"-3", 0},    {" 5", 0},    {"31999", 31999}, {"32000", 0},
                        {"99999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(TJumpForm::LineOf(c.text), c.line) << c.text;
}

// The dialog answered from input lines: the field's line on OK, nothing on Cancel.
TEST(JumpFormTest, RunGivesTheLineOnOkAndNothingOnCancel) {
  struct Case {
    const char* input;
    int line;
  };
  // Cancel gives 0 even with 42 typed, and OK with a non-number gives 0, as LineOf does.
  const Case cases[] = {{"wait dialog set EdJump 42\n+0 dialog press BtOk\n", 42},
                        {"wait dialog set EdJump 42\n+0 dialog press BtCancel\n", 0},
                        {"wait dialog set EdJump x\n+0 dialog press BtOk\n", 0}};
  for (const Case& c : cases) {
    HeadlessPlatform platform;
    std::string error;
    ASSERT_TRUE(platform.LoadInputScript(c.input, error)) << error;
    testing::IgnoredEvents events;
    EXPECT_EQ(TJumpForm::Run(platform, events), c.line) << c.input;
  }
}

TEST(DebugFormTest, TheLineCaptionAndTheStatementGoToTheClipboardWithCrLfEnds) {
  struct Case {
    const char* statement;
    const char* clipboard;
  };
  // The first line is the name with the line in brackets. A bare LF and a CRLF each become one
  // CRLF, and the text always ends with CRLF, so an empty statement leaves just the caption line.
  const Case cases[] = {{"bg1 meadow", "open (12)\r\nbg1 meadow\r\n"},
                        {"msg2 A\nB\r\nC", "open (12)\r\nmsg2 A\r\nB\r\nC\r\n"},
                        {"", "open (12)\r\n"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TDebugForm::ClipboardText({"open", 12, c.statement}), c.clipboard) << c.statement;
  }
}

// "%s" takes the file, "%" and any other character the line; everything else is copied.
TEST(DebugFormTest, TheJumpOptionTemplateGivesTheEditorsParameters) {
  struct Case {
    const char* jumpOption;
    const char* parameters;
  };
  // An empty template gives the file alone. "%%" takes the line, because the second % is the
  // character after the first. A lone % at the end is copied. A template without % passes through
  // with no file added.
  const Case cases[] = {{"", "/src/scr/open.scr"},
                        {"%s", "/src/scr/open.scr"},
                        {"-n%d %s", "-n12 /src/scr/open.scr"},
                        {"+%l \"%s\"", "+12 \"/src/scr/open.scr\""},
                        {"%s:%%", "/src/scr/open.scr:12"},
                        {"--line %x --file=%s %", "--line 12 --file=/src/scr/open.scr %"},
                        {"plain", "plain"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TDebugForm::EditorParameters(c.jumpOption, "/src/scr/open.scr", 12), c.parameters)
        << c.jumpOption;
  }
}

TEST(DebugFormTest, TheFieldsShowTheLineTheStatementAndTheSceneNames) {
  GameState state;
  state.Clear();
  GameState::CopyName(state.layerPicture[0], "meadow");
  GameState::CopyName(state.layerPicture[2], "mira_a");
  GameState::CopyName(state.music, "theme");
  GameState::CopyName(state.effectSound[0].name, "wave");
  GameState::CopyName(state.pendingVoice, "mir0001");
  Dialog dialog;
  TDebugForm::Build(dialog, {"layers", 7, "msg2 A\r\nB"}, state, {}, false);
  struct Field {
    const char* name;
    const char* text;
  };
  // EdBg shows layer 0 and EdSp0 and EdSp1 show layers 1 and 2; layer 1 was left cleared, so EdSp0
  // is empty; the memo has its CRLF turned into LF.
  const Field fields[] = {{"EdLine", "layers (7)"}, {"Memo", "msg2 A\nB"}, {"EdBg", "meadow"},
                          {"EdSp0", ""},            {"EdSp1", "mira_a"},    {"EdBgm", "theme"},
                          {"EdSe", "wave"},         {"EdVo", "mir0001"}};
  for (const Field& field : fields) {
    const DialogControl* control = dialog.Find(field.name);
    ASSERT_NE(control, nullptr) << field.name;
    EXPECT_EQ(control->text, field.text) << field.name;
    EXPECT_TRUE(control->readOnly) << field.name;
  }
}

// The editor group shows the editor settings; in debug mode its fields can be edited and its
// button pressed, outside debug mode it is greyed.
TEST(DebugFormTest, TheEditorGroupShowsTheEditorSettingsAndIsLiveInDebugModeOnly) {
  GameState state;
  state.Clear();
  const Settings::Editor editor{"/usr/bin/vi", "/home/w/scr/", "+%d %s"};
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    Dialog dialog;
    TDebugForm::Build(dialog, {"open", 3, "ret"}, state, editor, debug);
    // The same texts are expected in both modes; only liveness depends on debug.
    const std::pair<const char*, std::string> fields[] = {{"EdEditorPath", "/usr/bin/vi"},
                                                          {"EdScrPath", "/home/w/scr/"},
                                                          {"EdJumpOption", "+%d %s"}};
    for (const auto& [name, text] : fields) {
      const DialogControl* field = dialog.Find(name);
      ASSERT_NE(field, nullptr) << name;
      EXPECT_EQ(field->text, text) << name;
      // The fields stay editable in both modes; greying comes from liveness alone.
      EXPECT_FALSE(field->readOnly) << name;
      EXPECT_EQ(dialog.IsLive(name), debug) << name;
    }
    ASSERT_NE(dialog.Find("BtEdJump"), nullptr);
    EXPECT_EQ(dialog.Find("BtEdJump")->caption, "Editor Jump");
    EXPECT_EQ(dialog.Find("GbEditor")->caption, "Text Editor");
    EXPECT_EQ(dialog.IsLive("BtEdJump"), debug);
  }
}

// What the editor fields are given goes into the editor settings; BtEdJump runs the editor jump
// with them once the form is closed. Outside debug mode the same lines change nothing.
TEST(DebugFormTest, EditorFieldEditsGoIntoTheSettingsAndBtEdJumpClosesTheFormAndJumps) {
  GameState state;
  state.Clear();
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    HeadlessPlatform platform;
    std::string error;
    // set replaces a field's text while type adds to it, so EdScrPath "/w/" becomes "/w/scr/".
    ASSERT_TRUE(platform.LoadInputScript("wait dialog set EdEditorPath /usr/bin/emacs\n"
                                         "+0 dialog set EdJumpOption +%d %s\n"
                                         "+0 dialog type EdScrPath scr/\n"
                                         "+0 dialog press BtEdJump\n",
                                         error))
        << error;
    Settings::Editor editor{"vi", "/w/", ""};
    std::vector<Settings::Editor> jumps;  // the settings each jump saw
    std::size_t formsClosedAtJump = 0;
    // Only the debug pass supplies a jump callback; outside debug mode the tools stay empty.
    TDebugForm::DebugTools tools;
    if (debug) {
      tools.searchUnread = [] { return std::vector<std::string>{}; };
      tools.jumpToEditor = [&] {
        jumps.push_back(editor);
        // The dialog count at the moment of the jump shows whether the form had already closed.
        formsClosedAtJump = platform.Dialogs().size();
      };
    }
    testing::IgnoredEvents events;
    TDebugForm::Run(platform, events, {"open", 3, "ret"}, state, editor, tools);
    ASSERT_EQ(platform.Dialogs().size(), 1u);
    if (debug) {
      const Settings::Editor edited{"/usr/bin/emacs", "/w/scr/", "+%d %s"};
      EXPECT_EQ(editor, edited);
      EXPECT_EQ(jumps, std::vector<Settings::Editor>{edited});
      // One recorded dialog at the jump means the form closed before the editor jump ran.
      EXPECT_EQ(formsClosedAtJump, 1u);
      EXPECT_EQ(platform.Dialogs()[0].answer, "BtEdJump");
    } else {
      EXPECT_EQ(editor, (Settings::Editor{"vi", "/w/", ""}));
      EXPECT_TRUE(jumps.empty());
      // Outside debug mode the greyed BtEdJump cannot answer, so the form closes by its close
      // button.
      EXPECT_EQ(platform.Dialogs()[0].answer, "BtClose");
    }
  }
}

}  // namespace
}  // namespace halcyra
