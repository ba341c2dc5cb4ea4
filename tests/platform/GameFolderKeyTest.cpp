/*
 * Checks GameFolderKey, which keeps a game folder as Dir in the [halcyra] section of
 * quillforge/halcyra.ini under a configuration folder. Write stores the folder with a trailing
 * slash, and Read parses hand-edited INI text. An empty configuration folder, an empty value or a
 * value holding a newline is refused without creating the file. UserConfigFolder picks the
 * configuration folder by the XDG rule, with EnvironmentOverride setting or, given nullptr,
 * unsetting a variable.
 */
#include "platform/files/GameFolderKey.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::EnvironmentOverride;

TEST(GameFolderKeyTest, WritesTheFolderWithItsSeparatorWhereTheUpdaterReadsIt) {
  testing::TempFolder config;
  const GameFolderKey key(config.Path().string());
  EXPECT_EQ(key.FilePath(), config.File("quillforge/halcyra.ini"));
  ASSERT_TRUE(key.Write("/games/merrowdale"));
  std::string folder;
  ASSERT_TRUE(key.Read(folder));
  // "/games/merrowdale" gains a slash; "/games/other/", which already ends in one, comes back with
  // just one slash.
  EXPECT_EQ(folder, "/games/merrowdale/");
  EXPECT_EQ(config.Read("quillforge/halcyra.ini"), "[halcyra]\nDir=/games/merrowdale/\n");
  ASSERT_TRUE(key.Write("/games/other/"));
  ASSERT_TRUE(key.Read(folder));
  EXPECT_EQ(folder, "/games/other/");
}

// Each row with found false expects an empty folder, so Read must clear its output even when it
// finds nothing.
struct ReadCase {
  const char* name;
  const char* contents;
  bool found;
  const char* folder;
};

// Hand-edited files read the way INI files do; anything without a value finds no game.
TEST(GameFolderKeyTest, ReadsTheValueOfHandWrittenFiles) {
  // Section and key match in any case, and spaces around "=" and the "\r" line ends are trimmed.
  // The first Dir wins, and a value without a trailing slash is read as written.
  const ReadCase cases[] = {
      {"line ends and case", "; note\r\n[HALCYRA]\r\n dir = /g/md/ \r\n", true, "/g/md/"},
      {"other sections first", "[other]\nDir=/x/\n[halcyra]\nDir=/g/\n", true, "/g/"},
      {"first of two wins", "[halcyra]\nDir=/a/\nDir=/b/\n", true, "/a/"},
      {"no separator is kept as written", "[halcyra]\nDir=/g/md\n", true, "/g/md"},
      {"empty value", "[halcyra]\nDir=\n", false, ""},
      {"outside the section", "Dir=/g/\n", false, ""},
      {"no value", "[halcyra]\nPath=/g/\n", false, ""},
      {"empty file", "", false, ""},
  };
  for (const ReadCase& test : cases) {
    testing::TempFolder config;
    config.Write("quillforge/halcyra.ini", test.contents);
    // Starting from "stale" shows that Read always overwrites the output.
    std::string folder = "stale";
    EXPECT_EQ(GameFolderKey(config.Path().string()).Read(folder), test.found) << test.name;
    EXPECT_EQ(folder, test.folder) << test.name;
  }
}

TEST(GameFolderKeyTest, MissingPlacesAndUnwritableValuesFindNothing) {
  testing::TempFolder config;
  std::string folder;
  EXPECT_FALSE(GameFolderKey(config.Path().string()).Read(folder));
  EXPECT_FALSE(GameFolderKey("").Read(folder));
  EXPECT_FALSE(GameFolderKey("").Write("/g/"));
  EXPECT_FALSE(GameFolderKey(config.Path().string()).Write(""));
  // A value with a newline would write a second Dir line into the file, so Write refuses it; no
  // file is created by any of these calls.
  EXPECT_FALSE(GameFolderKey(config.Path().string()).Write("/g/\nDir=/evil/"));
  EXPECT_FALSE(config.Exists("quillforge/halcyra.ini"));
}

// The XDG rule: only an absolute XDG_CONFIG_HOME counts; else ~/.config.
TEST(GameFolderKeyTest, TheConfigurationFolderFollowsTheXdgRule) {
  const EnvironmentOverride home("HOME", "/home/player");
  {
    const EnvironmentOverride config("XDG_CONFIG_HOME", "/tmp/conf");
    EXPECT_EQ(GameFolderKey::UserConfigFolder(), "/tmp/conf");
  }
  {
    const EnvironmentOverride config("XDG_CONFIG_HOME", "relative/conf");
    // A relative XDG_CONFIG_HOME is ignored, and HOME/.config is used instead.
    EXPECT_EQ(GameFolderKey::UserConfigFolder(), "/home/player/.config");
  }
  {
    const EnvironmentOverride config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(GameFolderKey::UserConfigFolder(), "/home/player/.config");
  }
}

}  // namespace
}  // namespace halcyra
