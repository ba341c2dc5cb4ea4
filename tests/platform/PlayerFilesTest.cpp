/*
 * Checks where the player's files go. A game folder that can be written is used as it is.
 * Otherwise a folder is made under XDG_DATA_HOME/halcyra, named after the game folder's path.
 * PlayerFilePath puts file names inside the chosen folder. The fixture points XDG_DATA_HOME at a
 * temporary folder and clears both that variable and the chosen player folder afterwards, so no
 * test leaks its choice into the next.
 */
#include "platform/files/PlayerFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

class PlayerFilesTest : public ::testing::Test {
 protected:
  PlayerFilesTest() { setenv("XDG_DATA_HOME", data_.Path().c_str(), 1); }
  ~PlayerFilesTest() override {
    unsetenv("XDG_DATA_HOME");
    UsePlayerFolder("");
  }

  testing::TempFolder data_;
  testing::TempFolder game_;
};

TEST_F(PlayerFilesTest, AWritableGameFolderKeepsThePlayersFiles) {
  EXPECT_TRUE(FolderIsWritable(game_.Path().string()));
  EXPECT_EQ(ChoosePlayerFolder(game_.Path().string()), game_.Path().string());
  // FolderIsWritable tests the folder by writing a file, and it must remove that file again.
  EXPECT_TRUE(std::filesystem::is_empty(game_.Path())) << "the probe file was left behind";
}

// /proc takes no new files, whoever asks: the player's files go to a folder of their own, named
// after the game folder's path.
TEST_F(PlayerFilesTest, AGameFolderThatCannotBeWrittenSendsThemToThePlayersOwnFolder) {
  ASSERT_FALSE(FolderIsWritable("/proc/self"));
  // The trailing slash is ignored and the path's inner slash becomes an underscore, so
  // "/proc/self/" gives "proc_self". The folder is made and can be written.
  const std::string own = ChoosePlayerFolder("/proc/self/");
  EXPECT_EQ(own, (data_.Path() / "halcyra" / "proc_self").string());
  EXPECT_TRUE(std::filesystem::is_directory(own));
  EXPECT_TRUE(FolderIsWritable(own));
}

TEST_F(PlayerFilesTest, PlayerFilePathsNameTheChosenFolderAsGamePaths) {
  // With no folder chosen the name is returned unchanged. Once a folder is chosen the name is
  // joined to it with a backslash, in the form of a game path.
  EXPECT_EQ(PlayerFilePath("Save800.dat"), "Save800.dat");
  UsePlayerFolder("/home/player/.local/share/halcyra/games_demo");
  EXPECT_EQ(PlayerFilePath("Save800.dat"), "/home/player/.local/share/halcyra/games_demo\\Save800.dat");
  UsePlayerFolder("");
  EXPECT_EQ(PlayerFilePath("SaveXXX.dat"), "SaveXXX.dat");
}

// With neither XDG_DATA_HOME nor HOME there is nowhere for a folder of the player's own, so
// ChoosePlayerFolder keeps the game folder. HOME is restored afterwards when it was set.
TEST_F(PlayerFilesTest, WithoutADataFolderOrHomeThereIsNoOwnFolder) {
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedHome = home != nullptr ? home : "";
  unsetenv("HOME");
  EXPECT_EQ(PerUserFolderFor("/usr/share/games/demo"), "");
  EXPECT_EQ(ChoosePlayerFolder("/proc/self"), "/proc/self");
  if (home != nullptr) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace halcyra
