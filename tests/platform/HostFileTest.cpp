/*
 * Checks HostFile against a temporary folder: a file is created, written and closed, then reopened
 * to read its size and bytes. Create refuses any existing path, including symbolic links, even
 * ones that point at nothing. Times and permissions set on an open file are read back through
 * FileWriteTime and PermissionsOf, and every call on a handle that never opened fails.
 */
#include "platform/files/HostFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/files/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

TEST(HostFileTest, WritesReadsBackAndTellsTheSize) {
  testing::TempFolder folder;
  const std::string path = folder.File("program");
  HostFile out;
  ASSERT_TRUE(out.Create(path));
  EXPECT_EQ(out.Write("abcdef", 6), 6u);
  EXPECT_TRUE(out.Close());
  HostFile in;
  ASSERT_TRUE(in.OpenForReading(path));
  std::uint64_t size = 0;
  ASSERT_TRUE(in.Size(size));
  EXPECT_EQ(size, 6u);
  char bytes[8] = {};
  // Eight bytes are asked for and only six exist, so Read returns the count actually read.
  EXPECT_EQ(in.Read(bytes, sizeof bytes), 6u);
  EXPECT_EQ(std::string(bytes, 6), "abcdef");
}

// Create makes a new file only: an existing file is not emptied, and a link is not written
// through to the file it points at (or made to create one there).
TEST(HostFileTest, CreateLeavesAloneWhateverStandsAtThePath) {
  testing::TempFolder folder;
  folder.Write("program", "old contents");
  folder.Write("elsewhere", "someone's file");
  std::filesystem::create_symlink(folder.Path() / "elsewhere", folder.Path() / "linked");
  std::filesystem::create_symlink(folder.Path() / "not-yet", folder.Path() / "dangling");
  for (const char* name : {"program", "linked", "dangling"}) {
    HostFile out;
    EXPECT_FALSE(out.Create(folder.File(name))) << name;
  }
  EXPECT_EQ(folder.Read("program"), "old contents");
  EXPECT_EQ(folder.Read("elsewhere"), "someone's file");
  EXPECT_FALSE(folder.Exists("not-yet"));
}

TEST(HostFileTest, SetsTheLocalFileTimeAndThePermissions) {
  testing::TempFolder folder;
  const std::string path = folder.File("program");
  HostFile out;
  ASSERT_TRUE(out.Create(path));
  // The fields are year, month, day, hour, minute, second, as the checks below read them back in
  // local time.
  EXPECT_TRUE(out.SetTimes(LocalTime{2007, 12, 27, 3, 3, 0}));
  EXPECT_TRUE(out.SetPermissions(0750));
  EXPECT_TRUE(out.Close());
  LocalTime written;
  ASSERT_TRUE(FileWriteTime(path, written));
  EXPECT_EQ(written.year, 2007);
  EXPECT_EQ(written.month, 12);
  EXPECT_EQ(written.day, 27);
  // Packs hour, minute and second into one number: 3:03:00 gives 3*10000 + 3*100 + 0 = 30300.
  EXPECT_EQ(written.hour * 10000 + written.minute * 100 + written.second, 30300);
  unsigned permissions = 0;
  ASSERT_TRUE(HostFile::PermissionsOf(path, permissions));
  EXPECT_EQ(permissions, 0750u);
}

// Nothing open, a missing file, a folder, a FIFO or a device: every operation says no and nothing breaks.
TEST(HostFileTest, FailsCleanlyWithoutAFile) {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "folder");
  HostFile file;
  EXPECT_FALSE(file.OpenForReading(folder.File("missing")));
  // A folder, a FIFO and a device are refused for reading, not only a missing path.
  EXPECT_FALSE(file.OpenForReading(folder.File("folder")));
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0644), 0);
  EXPECT_FALSE(file.OpenForReading(folder.File("fifo")));
  EXPECT_FALSE(file.OpenForReading("/dev/zero"));
  EXPECT_FALSE(file.Create(folder.File("no/such/folder/program")));
  std::uint64_t size = 0;
  char byte = 0;
  // Every open and create above failed, so this handle still has no file and each operation
  // reports failure.
  EXPECT_FALSE(file.Size(size));
  EXPECT_EQ(file.Write("x", 1), 0u);
  EXPECT_EQ(file.Read(&byte, 1), 0u);
  EXPECT_FALSE(file.SetTimes(LocalTime{2007, 12, 27, 3, 3, 0}));
  EXPECT_FALSE(file.SetPermissions(0755));
  EXPECT_FALSE(file.Close());
  unsigned permissions = 0;
  EXPECT_FALSE(HostFile::PermissionsOf(folder.File("missing"), permissions));
}

}  // namespace
}  // namespace halcyra
