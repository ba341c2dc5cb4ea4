// A message of six lines in a window of four, played by halcyra-tool run with scripted clicks:
// the player reads every line, and the saved state's backlog holds them all.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "scenario/Backlog.h"
#include "script/GameState.h"
#include "tests/support/DroppedFiles.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunTool;
using testing::TempFolder;

// Line k (1..6) of the message: あいう and the full-width digit k.
std::string Line(int k) { return "\x82\xa0\x82\xa2\x82\xa4" + std::string{'\x82', static_cast<char>(0x4F + k)}; }

TEST(LongMessageRunTest, EveryLinePastTheWindowIsShownAfterAClickAndKeptInTheBacklog) {
  TempFolder folder;
  std::string script = "N\r\nwindow 0 0 400 800 200 24 16 30 4 NULL 0 0\r\nauto_ret_off\r\n";
  for (int k = 1; k <= 6; ++k) script += Line(k) + "\r\n";
  script += "ret\r\nA=1\r\nwait 100000\r\n";
  folder.Write("game/scr/open.scr", script);
  // The icons a page wait shows, so that no box about a missing one takes the clicks.
  for (const char* picture : {"_iLog", "_iLoad", "_iSave", "_iPrevSel", "_iNextSel", "_iSkip",
                              "_iAuto", "_iOption", "_RetPage", "_Ret", "_RetAuto", "_RetSkip"}) {
    folder.Write(std::string("game/cg/") + picture + ".psd", testing::FlatDocument(8, 8));
  }
  // The first click ends the wait between the message's pages, the second its own wait.
  folder.Write("input.txt", "wait click 400 300\nwait click 400 300\n");
  RunTool(folder, {"run", folder.File("game"), "--input", folder.File("input.txt"), "--frames",
                   "3000", "--dump-state", folder.File("state.dat")});
  const std::string dump = folder.Read("state.dat");
  auto state = std::make_unique<GameState>();
  ASSERT_EQ(dump.size(), sizeof(GameState)) << folder.Read("stderr.txt");
  std::memcpy(static_cast<void*>(state.get()), dump.data(), dump.size());
  EXPECT_EQ(state->variables[0], 1) << "both clicks were taken";
  ASSERT_EQ(state->backlogCount, 2);
  std::string logged = std::string(FieldText(LogEntryAt(*state, 2).page)) +
                       std::string(FieldText(LogEntryAt(*state, 1).page));
  std::string lines;
  for (int k = 1; k <= 6; ++k) lines += Line(k) + "\n";
  EXPECT_EQ(logged, lines);
}

}  // namespace
}  // namespace halcyra
