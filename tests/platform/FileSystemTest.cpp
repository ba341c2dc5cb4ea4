#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/PlayerFiles.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::TempFolder;

// Game paths are written with backslashes from the folder's host path onwards.
std::string GamePath(const TempFolder& folder, std::string_view rest) {
  return folder.Path().string() + "\\" + std::string(rest);
}

TEST(HostPathTest, FindsFilesWhateverTheCaseOfEachComponent) {
  TempFolder folder;
  folder.Write("Scr/Open.SCR", "x");
  const std::string expected = folder.File("Scr/Open.SCR");
  for (const char* request : {"scr\\open.scr", "SCR\\OPEN.scr", "Scr\\Open.SCR", "scr/open.scr"}) {
    EXPECT_EQ(HostPath(GamePath(folder, request)), expected) << request;
  }
}

TEST(HostPathTest, DropsADriveAndKeepsMissingPathsAsWritten) {
  TempFolder folder;
  folder.Write("cg/a.bmp", "x");
  EXPECT_EQ(HostPath("C:" + GamePath(folder, "CG\\A.BMP")), folder.File("cg/a.bmp"));
  EXPECT_EQ(HostPath(GamePath(folder, "CG\\Missing\\b.bmp")), folder.File("cg/Missing/b.bmp"));
  EXPECT_EQ(HostPath("save\\Save001.dat"), "save/Save001.dat");
}

TEST(HostPathTest, ConvertsShiftJisNamesAndKeepsTrailBackslashes) {
  TempFolder folder;
  folder.Write("表示/ソフト.txt", "x");
  // 表 = 95 5C, 示 = 8E A6, ソ = 83 5C, フ = 83 74, ト = 83 67: two trail bytes equal '\\'.
  const std::string request = "\x95\x5c\x8e\xa6\\\x83\x5c\x83\x74\x83\x67.TXT";
  EXPECT_EQ(HostPath(GamePath(folder, request)), folder.File("表示/ソフト.txt"));
}

// A file from outside the game is named by the Shift-JIS form of its path, which leads back to
// that very file; a path that cannot be written so, or no regular file, has no game path.
TEST(GamePathOfHostFileTest, NamesOnlyRegularFilesThatAGamePathLeadsBackTo) {
  TempFolder folder;
  const std::string base = folder.Path().string();
  for (const char* name : {"ソフト 表.BMP", "plain.wav", "café.bmp", "caf?.bmp", "back\\slash.psd",
                           "dir/inner.psd"}) {
    folder.Write(name, "x");
  }
  struct Case {
    std::string hostPath;
    std::string gamePath;  // empty: none
  };
  const Case cases[] = {
      // ソ and 表 end in a byte equal to '\\'.
      {base + "/ソフト 表.BMP", base + "/\x83\x5c\x83\x74\x83\x67 \x95\x5c.BMP"},
      {base + "//plain.wav", base + "//plain.wav"},
      {base + "/café.bmp", ""},  // no é in Shift-JIS, and "caf?.bmp" is another file
      {base + "/back\\slash.psd", ""},
      {base + "/dir", ""},
      {base + "/missing.bmp", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GamePathOfHostFile(c.hostPath), c.gamePath) << c.hostPath;
  }
}

TEST(FileSystemTest, WriteTimeIsLocalTime) {
  TempFolder folder;
  folder.Write("t.dat", "x");
  const std::time_t when = 1700000000;  // fixed instant; its local form depends on TZ
  utimbuf times{when, when};
  ASSERT_EQ(utime(folder.File("t.dat").c_str(), &times), 0);
  std::tm expected{};
  localtime_r(&when, &expected);
  LocalTime time;
  ASSERT_TRUE(FileWriteTime(folder.File("t.dat"), time));
  EXPECT_EQ(time.year, expected.tm_year + 1900);
  EXPECT_EQ(time.month, expected.tm_mon + 1);
  EXPECT_EQ(time.day, expected.tm_mday);
  EXPECT_EQ(time.hour, expected.tm_hour);
  EXPECT_EQ(time.minute, expected.tm_min);
  EXPECT_EQ(time.second, expected.tm_sec);
  EXPECT_FALSE(FileWriteTime(folder.File("none.dat"), time));
}

TEST(FileSystemTest, AtomicWriteReplacesTheFileAndKeepsItsMode) {
  TempFolder folder;
  folder.Write("a.ini", "old");
  ASSERT_EQ(chmod(folder.File("a.ini").c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(folder.File("a.ini"), "new contents"));
  EXPECT_EQ(folder.Read("a.ini"), "new contents");
  struct stat info {};
  ASSERT_EQ(stat(folder.File("a.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Nothing but the file itself is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(FileSystemTest, AFailedAtomicWriteSaysWhy) {
  TempFolder folder;
  std::string reason;
  EXPECT_FALSE(WriteFileAtomically(folder.File("none/a.ini"), "x", &reason));
  EXPECT_EQ(reason, "No such file or directory");
}

TEST(FileSystemTest, StaleTemporaryFilesOfAtomicWritesAndNothingElseAreRemoved) {
  TempFolder folder;
  const std::vector<std::string> stale = {"Save001.dat.halcyra-tmp-a1B2c3", "halcyra.ini.halcyra-tmp-Zz9Yy8"};
  const std::vector<std::string> kept = {"Save001.dat", "notes.halcyra-tmp-", "x.halcyra-tmp-abc", "Save002.dat.a1B2c3"};
  for (const std::string& name : stale) folder.Write(name, "half");
  for (const std::string& name : kept) folder.Write(name, "whole");
  RemoveStaleTemporaryFiles(folder.Path().string());
  for (const std::string& name : stale) EXPECT_FALSE(folder.Exists(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(folder.Exists(name)) << name;
}

// While a game runs, a name it hands over that climbs out of its folder, starts at the root or
// names a drive is refused; names inside it, the player's files and a file the player dropped
// are not. Without the game running every name is taken as given.
TEST(GamePathAllowedTest, OnlyNamesInsideTheGameFolderPassWhileTheGameRuns) {
  TempFolder folder;
  folder.Write("dropped.bmp", "x");
  const std::string dropped = GamePathOfHostFile(folder.File("dropped.bmp"));
  ASSERT_FALSE(dropped.empty());
  UsePlayerFolder("/home/player/.local/share/halcyra/games_demo");
  const struct {
    std::string name;
    bool allowed;
  } cases[] = {
      {"cg\\bg01.bmp", true},
      {"scr\\..x.scr", true},
      {"cg\\..\\..\\tmp\\evil.bmp", false},
      {"..\\evil.scr", false},
      {"cg/../../evil.bmp", false},
      {"\\tmp\\evil.scr", false},
      {"/tmp/evil.scr", false},
      {"C:\\evil.scr", false},
      {"c:evil.scr", false},
      {PlayerFilePath("Save001s.bmp"), true},
      {PlayerFilePath("..\\..\\evil.bmp"), false},
      {dropped, true},
  };
  KeepGamePathsInGame(true);
  for (const auto& c : cases) EXPECT_EQ(GamePathAllowed(c.name), c.allowed) << c.name;
  KeepGamePathsInGame(false);
  for (const auto& c : cases) EXPECT_TRUE(GamePathAllowed(c.name)) << c.name;
  UsePlayerFolder("");
}

TEST(FileSystemTest, AtomicWriteIntoAMissingFolderFails) {
  TempFolder folder;
  EXPECT_FALSE(WriteFileAtomically(folder.File("none/a.ini"), "x"));
  EXPECT_FALSE(folder.Exists("none"));
}

TEST(FileSystemTest, ReadWholeFileReadsEveryByte) {
  TempFolder folder;
  const std::string bytes("a\0b\r\n\xff", 6);
  folder.Write("b.bin", bytes);
  std::string contents = "stale";
  ASSERT_TRUE(ReadWholeFile(folder.File("b.bin"), contents));
  EXPECT_EQ(contents, bytes);
  EXPECT_FALSE(ReadWholeFile(folder.File("none.bin"), contents));
}

// A FIFO would keep the reader waiting for a writer, a device would feed it endless bytes: only
// a regular file, or a link to one, is read, and the rest are refused at once.
TEST(FileSystemTest, ReadsOnlyRegularFilesAndLinksToThem) {
  TempFolder folder;
  folder.Write("file", "bytes");
  std::filesystem::create_directory(folder.Path() / "folder");
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0644), 0);
  std::filesystem::create_symlink(folder.Path() / "file", folder.Path() / "link-to-file");
  std::filesystem::create_symlink(folder.Path() / "fifo", folder.Path() / "link-to-fifo");
  std::filesystem::create_symlink("/dev/zero", folder.Path() / "link-to-device");
  const struct {
    const char* name;
    bool read;
  } cases[] = {
      {"file", true},    {"link-to-file", true},  {"folder", false},
      {"fifo", false},   {"link-to-fifo", false}, {"link-to-device", false},
  };
  for (const auto& test : cases) {
    std::string contents;
    EXPECT_EQ(ReadWholeFile(folder.File(test.name), contents), test.read) << test.name;
    EXPECT_EQ(contents, test.read ? "bytes" : "") << test.name;
    const int descriptor = OpenRegularFile(folder.File(test.name), O_RDONLY);
    EXPECT_EQ(descriptor >= 0, test.read) << test.name;
    if (descriptor >= 0) close(descriptor);
  }
}

TEST(FileSystemTest, DeleteGameFileRemovesOnlyWhatExists) {
  TempFolder folder;
  folder.Write("Save800.dat", "x");
  EXPECT_TRUE(DeleteGameFile(GamePath(folder, "SAVE800.DAT")));
  EXPECT_FALSE(folder.Exists("Save800.dat"));
  EXPECT_FALSE(DeleteGameFile(GamePath(folder, "Save800.dat")));
}

TEST(FileSystemTest, OpticalDrivesComeFromDiscFileSystemsInTableOrder) {
  TempFolder folder;
  folder.Write("mounts",
               "/dev/sda1 / ext4 rw 0 0\n"
               "/dev/sr0 /media/cdrom0 iso9660 ro 0 0\n"
               "proc /proc proc rw 0 0\n"
               "/dev/sr1 /media/My\\040Disc udf ro 0 0\n"
               "broken-line\n");
  const std::vector<std::string> drives = OpticalDriveFolders(folder.File("mounts"));
  EXPECT_EQ(drives, (std::vector<std::string>{"/media/cdrom0/", "/media/My Disc/"}));
  EXPECT_TRUE(OpticalDriveFolders(folder.File("no-such-table")).empty());
}

}  // namespace
}  // namespace halcyra
