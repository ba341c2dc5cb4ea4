/*
 * Reads optical mounts from a mount-table file and builds the drive dialog's list from them.
 * Chosen then maps the list's selection back to a folder.
 */
#include "app/TDrvForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

TEST(TDrvFormTest, ListsTheMountedDiscsWithTheFirstChosen) {
  testing::TempFolder folder;
  folder.Write("mounts",
               "/dev/sda1 / ext4 rw 0 0\n"
               "/dev/sr0 /media/cdrom0 iso9660 ro 0 0\n"
               "/dev/sr1 /media/dvd udf ro 0 0\n");
  // Only the iso9660 and udf lines are kept, and each mount point gets a trailing slash.
  const std::vector<std::string> drives = OpticalDriveFolders(folder.File("mounts"));
  Dialog dialog;
  TDrvForm::Build(dialog, drives);
  const DialogControl& list = *dialog.Find(TDrvForm::kList);
  EXPECT_EQ(list.items, (std::vector<std::string>{"/media/cdrom0/", "/media/dvd/"}));
  EXPECT_EQ(TDrvForm::Chosen(dialog, drives), "/media/cdrom0/");
  ASSERT_TRUE(dialog.SetValue(TDrvForm::kList, 1));
  EXPECT_EQ(TDrvForm::Chosen(dialog, drives), "/media/dvd/");
}

TEST(TDrvFormTest, WithNoDiscTheListIsEmpty) {
  Dialog dialog;
  TDrvForm::Build(dialog, {});
  EXPECT_TRUE(dialog.Find(TDrvForm::kList)->items.empty());
  // With no drives the choice is an empty string, yet OK can still be pressed.
  EXPECT_EQ(TDrvForm::Chosen(dialog, {}), "");
  EXPECT_TRUE(dialog.Press(TDrvForm::kOk));
}

}  // namespace
}  // namespace halcyra
