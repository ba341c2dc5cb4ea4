// The unread search of the debug form: the first line (a voice statement, or a line of text
// without one) the read list has not marked, script after script, with its place and the lines
// from there.
#include "app/UnreadSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TDebugForm.h"
#include "platform/dialogs/Dialog.h"
#include "script/CReadList.h"
#include "script/GameState.h"

namespace halcyra {
namespace {

const std::string kUnreadHere = "\x82\xb1\x82\xb1\x82\xaa\x96\xa2\x93\xc7\x82\xc5\x82\xb7";
const std::string kBytes = "\x83\x6f\x83\x43\x83\x67";
const std::string kNothingUnread =
    "\x96\xa2\x93\xc7\x82\xcd\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd";

// Two scripts of two voiced lines each; a comment before the first voice statement of the first
// and a double-byte character whose bytes spell "vo " (the text of that voiced line) are no
// statements.
const std::vector<UnreadSearch::Script> kScripts = {
    {"scr\\a.scr", "N; vo x\r\nvo a1\r\n\x82vo \r\nline one\r\nvo a2\r\nline two\r\n"},
    {"scr\\b.scr", "Nvo b1\r\nfirst\r\nsecond\r\nvo b2\r\n"}};

struct Case {
  const char* name;
  std::vector<std::pair<const char*, int>> read;  // marked numbers
  std::vector<std::string> report;
};

TEST(UnreadSearchTest, ReportsTheFirstUnreadVoiceStatementOrThatThereIsNone) {
  const Case cases[] = {
      {"nothing read", {}, {kUnreadHere, "scr\\a.scr 0x9 (9) " + kBytes, "vo a1", "\x82vo ", "line one"}},
      {"first line read", {{"scr\\a.scr", 0}}, {kUnreadHere, "scr\\a.scr 0x20 (32) " + kBytes, "vo a2", "line two"}},
      {"first script read",
       {{"scr\\a.scr", 0}, {"scr\\a.scr", 1}},
       {kUnreadHere, "scr\\b.scr 0x1 (1) " + kBytes, "vo b1", "first", "second"}},
      {"later line read only", {{"SCR\\B.SCR", 1}}, {kUnreadHere, "scr\\a.scr 0x9 (9) " + kBytes, "vo a1", "\x82vo ", "line one"}},
      {"all read",
       {{"scr\\a.scr", 0}, {"scr\\a.scr", 1}, {"scr\\b.scr", 0}, {"scr\\b.scr", 1}},
       {kNothingUnread}}};
  for (const Case& c : cases) {
    CReadList readList;
    for (const auto& [script, number] : c.read) {
      if (readList.RegisteredCount(script) < 0) readList.AddScript(script);
      readList.IsRead(script, number, true);
    }
    EXPECT_EQ(UnreadSearch::Report(kScripts, readList), c.report) << c.name;
  }
}

TEST(UnreadSearchTest, NoScriptsMeansNothingUnread) {
  CReadList readList;
  EXPECT_EQ(UnreadSearch::Report({}, readList), std::vector<std::string>{kNothingUnread});
}

// The button is there in debug mode only, and shows the report in the memo.
TEST(UnreadSearchTest, TheDebugFormOffersTheSearchInDebugModeAndShowsItsReport) {
  GameState state;
  state.Clear();
  for (const bool debug : {false, true}) {
    Dialog dialog;
    TDebugForm::Build(dialog, {"open", 3, "ret"}, state, {}, debug);
    EXPECT_EQ(dialog.Find(TDebugForm::kUnread) != nullptr, debug) << debug;
  }
  Dialog dialog;
  TDebugForm::Build(dialog, {"open", 3, "ret"}, state, {}, true);
  TDebugForm::ShowUnread(dialog, {kUnreadHere, "scr\\a.scr 0x1 (1) " + kBytes, "vo a1"});
  EXPECT_EQ(dialog.Find(TDebugForm::kMemo)->text,
            kUnreadHere + "\nscr\\a.scr 0x1 (1) " + kBytes + "\nvo a1");
}

}  // namespace
}  // namespace halcyra
