/*
 * Drives GameCommandLine::Parse with argument lists and checks the mode, game folder, window
 * choice, language and error text it yields, then the usage text built for a program name. Each
 * table row is one command line, and SCOPED_TRACE prints the arguments when a row fails.
 */
#include "app/GameCommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace halcyra {
namespace {

using Mode = GameCommandLine::Mode;

// windowed stays empty when neither --window nor --fullscreen appears; when both appear, the later
// one wins, as the fifth row shows.
struct Case {
  std::vector<std::string> arguments;
  Mode mode;
  std::string gameFolder;
  std::optional<bool> windowed;
};

// A bare argument is taken as the game folder; a second one, or one after --game DIR, is a usage
// error that still keeps the first folder, and --version wins over debug mode.
const Case kCases[] = {
    {{}, Mode::kPlay, "", std::nullopt},
    {{"OpenDebugMode"}, Mode::kPlay, "", std::nullopt},
    {{"OpenDebugMode", "--game", "/games/one", "--window"}, Mode::kPlay, "/games/one", true},
    {{"--fullscreen", "--game", "rel/dir"}, Mode::kPlay, "rel/dir", false},
    {{"--window", "--fullscreen"}, Mode::kPlay, "", false},
    {{"--help"}, Mode::kHelp, "", std::nullopt},
    {{"-h"}, Mode::kHelp, "", std::nullopt},
    {{"--version"}, Mode::kVersion, "", std::nullopt},
    {{"OpenDebugMode", "--version"}, Mode::kVersion, "", std::nullopt},
    // Debug mode is asked for only as the first argument, as shortcuts have always passed it.
    {{"--window", "OpenDebugMode"}, Mode::kUsageError, "", true},
    {{"--game"}, Mode::kUsageError, "", std::nullopt},
    {{"--game", ""}, Mode::kUsageError, "", std::nullopt},
    {{"--bogus"}, Mode::kUsageError, "", std::nullopt},
    {{"game-folder"}, Mode::kPlay, "game-folder", std::nullopt},
    {{"OpenDebugMode", "/games/two", "--fullscreen"}, Mode::kPlay, "/games/two", false},
    {{"one", "two"}, Mode::kUsageError, "one", std::nullopt},
    {{"--game", "one", "two"}, Mode::kUsageError, "one", std::nullopt},
};

TEST(GameCommandLineTest, ParsesEachForm) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const GameCommandLine line = GameCommandLine::Parse(c.arguments);
    EXPECT_EQ(line.GetMode(), c.mode);
    EXPECT_EQ(line.GameFolder(), c.gameFolder);
    EXPECT_EQ(line.Windowed(), c.windowed);
    // Only a usage error carries error text, so help and version requests come back with it empty.
    EXPECT_EQ(line.Error().empty(), c.mode != Mode::kUsageError);
  }
}

// The player's language for this start: one the engine knows, or a usage error.
TEST(GameCommandLineTest, TakesTheLanguageTheEngineKnows) {
  // Only the lowercase codes pass; EN, fr and a missing value all fail with the one message below,
  // and giving no language leaves it empty.
  const struct {
    std::vector<std::string> arguments;
    Mode mode;
    const char* language;
  } cases[] = {
      {{}, Mode::kPlay, ""},
      {{"--language", "en"}, Mode::kPlay, "en"},
      {{"OpenDebugMode", "--language", "ja", "--window"}, Mode::kPlay, "ja"},
      {{"--language", "fr"}, Mode::kUsageError, ""},
      {{"--language", "EN"}, Mode::kUsageError, ""},
      {{"--language"}, Mode::kUsageError, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const GameCommandLine line = GameCommandLine::Parse(c.arguments);
    EXPECT_EQ(line.GetMode(), c.mode);
    EXPECT_EQ(line.Language(), c.language);
    if (c.mode == Mode::kUsageError) {
      EXPECT_EQ(line.Error(), "--language needs ja or en");
    }
  }
}

TEST(GameCommandLineTest, AUsageErrorNamesTheArgument) {
  // An unknown option is quoted in the message, while an option that lacks its value need only be
  // named.
  EXPECT_NE(GameCommandLine::Parse({"--speed", "9"}).Error().find("\"--speed\""), std::string::npos);
  EXPECT_NE(GameCommandLine::Parse({"--game"}).Error().find("--game"), std::string::npos);
}

TEST(GameCommandLineTest, TheUsageNamesTheProgramAndEveryOption) {
  // Usage puts the given name after "usage:", so the same text serves whatever name the program
  // runs under.
  const std::string usage = GameCommandLine::Usage("halcyra-gdi");
  for (const char* word : {"usage: halcyra-gdi", "OpenDebugMode", "--game DIR", "--window",
                           "--fullscreen", "--language ja|en", "--help", "--version"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace halcyra
