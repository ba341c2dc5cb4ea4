#include "platform/files/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::EnvironmentOverride;
using testing::TempFolder;

// A folder of another user's: the administrator gives one away; any other user has the root
// folder.
std::string ForeignFolder(const TempFolder& folder) {
  if (getuid() != 0) return "/";
  const std::string foreign = folder.File("foreign");
  mkdir(foreign.c_str(), 0777);
  EXPECT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  return foreign;
}

void ExpectPrivateFolderOfTheUser(const std::string& folder) {
  struct stat info {};
  ASSERT_EQ(lstat(folder.c_str(), &info), 0) << folder;
  EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
  EXPECT_EQ(info.st_uid, getuid()) << folder;
  EXPECT_EQ(info.st_mode & 077, 0u) << folder;
}

// A runtime folder that is missing, is a file or is another user's is passed over for a private
// folder under the XDG state folder, and the lock works there: a second holder is refused as a
// holder, not as a failure.
TEST(InstanceLockTest, AnUnusableRuntimeFolderFallsBackToTheStateFolder) {
  TempFolder folder;
  folder.Write("a-file", "x");
  const std::vector<std::pair<const char*, std::string>> runtimes = {
      {"missing", ""}, {"a file", folder.File("a-file")}, {"another user's", ForeignFolder(folder)}};
  for (const auto& [label, runtime] : runtimes) {
    const EnvironmentOverride runtimeFolder("XDG_RUNTIME_DIR", runtime.empty() ? nullptr : runtime.c_str());
    const std::string state = folder.File(std::string("state-") + label);
    const EnvironmentOverride stateFolder("XDG_STATE_HOME", state.c_str());
    EXPECT_EQ(InstanceLock::LockFilePath("halcyra/test\\lock"), state + "/halcyra/halcyra_test_lock.lock") << label;
    ExpectPrivateFolderOfTheUser(state + "/halcyra");

    InstanceLock first;
    InstanceLock second;
    ASSERT_TRUE(first.Acquire("halcyra-test-private-lock")) << label << ": " << first.Problem();
    EXPECT_FALSE(second.Acquire("halcyra-test-private-lock")) << label;
    EXPECT_TRUE(second.HeldElsewhere()) << label;
    first.Release();
    EXPECT_TRUE(second.Acquire("halcyra-test-private-lock")) << label;
  }
}

TEST(InstanceLockTest, WithoutAStateFolderTheCacheFolderHoldsTheLock) {
  TempFolder folder;
  folder.Write("a-file", "x");
  const EnvironmentOverride runtimeFolder("XDG_RUNTIME_DIR", nullptr);
  const std::string blocked = folder.File("a-file") + "/state";
  const EnvironmentOverride stateFolder("XDG_STATE_HOME", blocked.c_str());
  const EnvironmentOverride cacheFolder("XDG_CACHE_HOME", folder.File("cache").c_str());
  EXPECT_EQ(InstanceLock::LockFilePath("lock"), folder.File("cache") + "/halcyra/lock.lock");
  InstanceLock lock;
  EXPECT_TRUE(lock.Acquire("lock"));
}

// With no folder to hold a lock file, the lock is not held by anyone else: the caller is told
// why instead.
TEST(InstanceLockTest, NoFolderForTheLockIsAProblemNotAHolder) {
  TempFolder folder;
  folder.Write("a-file", "x");
  const std::string blocked = folder.File("a-file") + "/below";
  const EnvironmentOverride runtimeFolder("XDG_RUNTIME_DIR", blocked.c_str());
  const EnvironmentOverride stateFolder("XDG_STATE_HOME", blocked.c_str());
  const EnvironmentOverride cacheFolder("XDG_CACHE_HOME", blocked.c_str());
  const EnvironmentOverride home("HOME", blocked.c_str());
  InstanceLock lock;
  EXPECT_FALSE(lock.Acquire("halcyra-test-lock"));
  EXPECT_FALSE(lock.HeldElsewhere());
  EXPECT_FALSE(lock.Problem().empty());
}

// Each game folder has a lock of its own: two games run at once, while one folder, however its
// path is written, is one game.
TEST(InstanceLockTest, EachGameFolderHasALockOfItsOwn) {
  struct Case {
    const char* first;
    const char* second;
    bool bothHeld;
  };
  constexpr Case kCases[] = {
      {"games/one", "games/two", true},
      {"games/one", "games/one", false},
      {"games/one", "link-to-one", false},
      {"games/one", "games/two/../one/", false},
  };
  TempFolder folder;
  const EnvironmentOverride runtimeFolder("XDG_RUNTIME_DIR", folder.Path().c_str());
  std::filesystem::create_directories(folder.Path() / "games" / "one");
  std::filesystem::create_directories(folder.Path() / "games" / "two");
  std::filesystem::create_directory_symlink(folder.Path() / "games" / "one",
                                            folder.Path() / "link-to-one");
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.first) + " and " + c.second);
    InstanceLock first;
    InstanceLock second;
    ASSERT_TRUE(first.Acquire(InstanceLock::GameFolderLockName("test", folder.File(c.first))))
        << first.Problem();
    EXPECT_EQ(second.Acquire(InstanceLock::GameFolderLockName("test", folder.File(c.second))),
              c.bothHeld);
    EXPECT_EQ(second.HeldElsewhere(), !c.bothHeld);
  }
}

}  // namespace
}  // namespace halcyra
