#include "platform/files/GameLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::EnvironmentOverride;
using testing::TempFolder;

// The log is process-wide: every test leaves it off.
class GameLogTest : public ::testing::Test {
 protected:
  ~GameLogTest() override { GameLog::Stop(); }

  // The entries of a log file without their time stamps ("YYYY-MM-DD HH:MM:SS ").
  std::vector<std::string> EntriesOf(const std::string& relative) const {
    std::vector<std::string> entries;
    const std::string text = folder_.Read(relative);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
      const std::string line = text.substr(start, end - start);
      entries.push_back(line.rfind("    ", 0) == 0 ? line : line.substr(kStampLength));
    }
    return entries;
  }

  static constexpr std::size_t kStampLength = 20;
  TempFolder folder_;
};

TEST_F(GameLogTest, AGameTitleBecomesOneSafeFolderName) {
  const std::string longTitle(40 * 3, 'x');
  std::string kana;
  for (int i = 0; i < 40; ++i) kana += "\xE3\x81\x82";  // あ, three bytes each
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"My Tale", "My Tale"},
      {"Act 1/2: \"Dawn\"", "Act 1_2_ _Dawn_"},
      {"back\\slash\ttab\x7F", "back_slash_tab_"},
      {"..hidden", "hidden"},
      {"..", "game"},
      {"", "game"},
      {"\xE5\xA4\x9C\xE6\x98\x8E\xE3\x81\x91", "\xE5\xA4\x9C\xE6\x98\x8E\xE3\x81\x91"},
      {longTitle, std::string(64, 'x')},
      {kana, kana.substr(0, 63)},
  };
  for (const auto& [title, name] : cases) {
    EXPECT_EQ(GameLog::SafeName(title), name) << title;
  }
}

TEST_F(GameLogTest, TheLogFolderIsInTheStateFolder) {
  const std::string state = folder_.File("state");
  const std::string home = folder_.File("home");
  const EnvironmentOverride homeFolder("HOME", home.c_str());
  {
    const EnvironmentOverride stateFolder("XDG_STATE_HOME", state.c_str());
    EXPECT_EQ(GameLog::FolderFor("My/Tale"), state + "/halcyra/My_Tale");
  }
  for (const char* unusable : {static_cast<const char*>(nullptr), "relative/state"}) {
    const EnvironmentOverride stateFolder("XDG_STATE_HOME", unusable);
    EXPECT_EQ(GameLog::FolderFor("My Tale"), home + "/.local/state/halcyra/My Tale");
  }
}

// What is written before the log is opened waits, after the run's heading; a text of several
// lines stays one entry.
TEST_F(GameLogTest, EntriesWrittenBeforeOpeningComeAfterTheHeading) {
  GameLog::Write("before the start: dropped");
  GameLog::Start();
  GameLog::Write("held\n");
  ASSERT_TRUE(GameLog::Open(folder_.File("log"), "heading"));
  GameLog::Write("first line\nsecond line");
  GameLog::Stop();
  GameLog::Write("after the stop: dropped");
  EXPECT_EQ(EntriesOf("log/halcyra.log"),
            (std::vector<std::string>{"heading", "held", "first line", "    second line"}));
  const std::string text = folder_.Read("log/halcyra.log");
  EXPECT_EQ(text[4], '-');
  EXPECT_EQ(text[13], ':');
}

// Each run begins a new log; the four before it are kept, the oldest dropped.
TEST_F(GameLogTest, TheLastFiveRunsAreKept) {
  for (int run = 1; run <= 7; ++run) {
    ASSERT_TRUE(GameLog::Open(folder_.File("log"), "run " + std::to_string(run)));
  }
  GameLog::Stop();
  for (int runsAgo = 0; runsAgo < GameLog::kKeptRuns; ++runsAgo) {
    EXPECT_EQ(EntriesOf("log/" + GameLog::FileNameOfRun(runsAgo)),
              std::vector<std::string>{"run " + std::to_string(7 - runsAgo)});
  }
  EXPECT_EQ(GameLog::FileNameOfRun(1), "halcyra.1.log");
  EXPECT_FALSE(folder_.Exists("log/" + GameLog::FileNameOfRun(GameLog::kKeptRuns)));
}

// A fault met on every frame is one entry and a count, written once something else comes (or
// the log ends).
TEST_F(GameLogTest, ARepeatedEntryIsCountedNotWrittenAgain) {
  ASSERT_TRUE(GameLog::Open(folder_.File("log"), "heading"));
  for (int i = 0; i < 4214; ++i) GameLog::Write("too many characters on the page");
  GameLog::Write("another fault");
  GameLog::Write("another fault");
  GameLog::Stop();
  EXPECT_EQ(EntriesOf("log/halcyra.log"),
            (std::vector<std::string>{"heading", "too many characters on the page",
                                      "\xE2\x80\xA6 repeated 4,213 times", "another fault",
                                      "\xE2\x80\xA6 repeated 1 time"}));
}

// However much a run reports, its log stays within its size and says where it stopped.
TEST_F(GameLogTest, ARunsLogStopsAtItsSizeWithALastEntrySayingSo) {
  ASSERT_TRUE(GameLog::Open(folder_.File("log"), "heading"));
  const std::string filler(100, 'x');
  for (int i = 0; i < 20000; ++i) GameLog::Write(std::to_string(i) + filler);
  GameLog::Stop();
  const std::string text = folder_.Read("log/halcyra.log");
  EXPECT_LE(text.size(), GameLog::kMaxRunBytes);
  EXPECT_GT(text.size(), GameLog::kMaxRunBytes - 1000);
  const std::vector<std::string> entries = EntriesOf("log/halcyra.log");
  EXPECT_EQ(entries.back(),
            "The log has reached 1,048,576 bytes; what this run reports further is left out");
  EXPECT_EQ(entries[entries.size() - 2], std::to_string(entries.size() - 3) + filler);
}

// A log that cannot be made is left out: nothing is written or held, nothing fails.
TEST_F(GameLogTest, ALogThatCannotBeMadeIsLeftOut) {
  folder_.Write("a-file", "x");
  GameLog::Start();
  GameLog::Write("held");
  EXPECT_FALSE(GameLog::Open(folder_.File("a-file/log"), "heading"));
  EXPECT_FALSE(GameLog::Open("", "heading"));
  GameLog::Write("nowhere");
  EXPECT_EQ(folder_.Read("a-file"), "x");
  ASSERT_TRUE(GameLog::Open(folder_.File("log"), "heading"));
  EXPECT_EQ(EntriesOf("log/halcyra.log"), std::vector<std::string>{"heading"});
}

}  // namespace
}  // namespace halcyra
