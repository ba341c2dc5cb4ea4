/*
 * Checks FolderBrowser on temporary folder trees. In every case Current ends in a slash, and
 * Subfolders lists the visible folders sorted. Open takes an index into that list and Up climbs
 * one level. A start that cannot be listed falls back to "/", and the list constructor uses the
 * first start that can be listed.
 */
#include "platform/dialogs/FolderBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

// Folders only, hidden ones left out, sorted; files and the folder's own entries are not shown.
TEST(FolderBrowserTest, ListsTheVisibleFoldersInOrder) {
  testing::TempFolder root;
  for (const char* folder : {"zeta", "alpha", ".hidden", "ゲーム"})
    std::filesystem::create_directories(root.Path() / folder);
  root.Write("file.txt", "x");
  const FolderBrowser browser(root.Path().string());
  EXPECT_EQ(browser.Current(), root.Path().string() + "/");
  // The katakana name sorts after the ASCII ones, as its UTF-8 lead byte is above every ASCII
  // byte.
  EXPECT_EQ(browser.Subfolders(), (std::vector<std::string>{"alpha", "zeta", "ゲーム"}));
}

TEST(FolderBrowserTest, OpensFoldersAndGoesUpAgain) {
  testing::TempFolder root;
  std::filesystem::create_directories(root.Path() / "games" / "md");
  FolderBrowser browser(root.Path().string());
  // Index 0 is "games", the only folder under the root.
  ASSERT_TRUE(browser.Open(0));
  EXPECT_EQ(browser.Current(), root.File("games") + "/");
  EXPECT_EQ(browser.Subfolders(), std::vector<std::string>{"md"});
  // Index 1 is past the single entry "md", so Open fails and Current stays where it was.
  EXPECT_FALSE(browser.Open(1));
  EXPECT_EQ(browser.Current(), root.File("games") + "/");
  ASSERT_TRUE(browser.Up());
  EXPECT_EQ(browser.Current(), root.Path().string() + "/");
}

TEST(FolderBrowserTest, StartsAtTheTopWhenTheStartCannotBeListed) {
  testing::TempFolder root;
  FolderBrowser browser(root.File("missing"));
  EXPECT_EQ(browser.Current(), "/");
  // At "/" there is no parent, so Up reports false.
  EXPECT_FALSE(browser.Up());
}

// The updater's picker tries the game's folder, then the home folder.
TEST(FolderBrowserTest, StartsInTheFirstStartThatCanBeListed) {
  testing::TempFolder root;
  std::filesystem::create_directories(root.Path() / "home");
  // The empty start and the missing folder are skipped, and "home" is the first that lists.
  const FolderBrowser home(std::vector<std::string>{"", root.File("gone"), root.File("home")});
  EXPECT_EQ(home.Current(), root.File("home") + "/");
  const FolderBrowser nowhere(std::vector<std::string>{"", root.File("gone")});
  EXPECT_EQ(nowhere.Current(), "/");
}

}  // namespace
}  // namespace halcyra
