/*
 * Checks how the pictures folder for screenshots is found. FromUserDirs reads the pictures line
 * out of the text of a user-dirs.dirs file. Locate takes the override variable first, then that
 * file under XDG_CONFIG_HOME, and otherwise uses $HOME/Pictures.
 */
#include "platform/files/PicturesFolder.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::EnvironmentOverride;

struct UserDirsCase {
  const char* name;
  const char* file;
  const char* home;
  const char* expected;
};

TEST(PicturesFolderTest, ReadsThePicturesLineOfUserDirs) {
  // A value counts only when it is quoted and is either absolute or starts with $HOME. A trailing
  // slash and a CR are dropped, and the last matching line wins. A result of $HOME alone, a
  // relative path, $HOME with an empty home, or no line at all gives an empty string.
  const UserDirsCase cases[] = {
      {"under home", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/mira", "/home/mira/Pictures"},
      {"translated name among others",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/画像\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
       "/home/mira", "/home/mira/画像"},
      {"absolute path, trailing slash", "XDG_PICTURES_DIR=\"/data/shots/\"\r\n", "/home/mira",
       "/data/shots"},
      {"the last line wins", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/h", "/b"},
      {"home itself means unset", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/mira", ""},
      {"commented out", "#XDG_PICTURES_DIR=\"/x\"\n", "/home/mira", ""},
      {"no quotes", "XDG_PICTURES_DIR=/x\n", "/home/mira", ""},
      {"relative path", "XDG_PICTURES_DIR=\"Pictures\"\n", "/home/mira", ""},
      {"$HOME without a home", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "", ""},
      {"empty file", "", "/home/mira", ""},
  };
  for (const UserDirsCase& c : cases) {
    EXPECT_EQ(PicturesFolder::FromUserDirs(c.file, c.home), c.expected) << c.name;
  }
}

TEST(PicturesFolderTest, LocatesTheFolderFromTheEnvironment) {
  testing::TempFolder folder;
  const EnvironmentOverride home("HOME", folder.File("home").c_str());
  const EnvironmentOverride config("XDG_CONFIG_HOME", folder.File("config").c_str());
  // The override variable is given no value, so only HOME and the config folder decide; with no
  // config file yet, the fallback under HOME is used.
  const EnvironmentOverride chosen(PicturesFolder::kOverrideVariable, nullptr);
  EXPECT_EQ(PicturesFolder::Locate(), folder.File("home") + "/Pictures");

  // Once the file exists under XDG_CONFIG_HOME, its pictures line takes precedence over the
  // fallback.
  folder.Write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(PicturesFolder::Locate(), folder.File("home") + "/Bilder");

  // Setting the override variable wins over the file that is still there.
  const EnvironmentOverride chosen2(PicturesFolder::kOverrideVariable, folder.File("shots").c_str());
  EXPECT_EQ(PicturesFolder::Locate(), folder.File("shots"));
}

}  // namespace
}  // namespace halcyra
