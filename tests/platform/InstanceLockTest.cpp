#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace halcyra {
namespace {

// Without XDG_RUNTIME_DIR for one test.
class NoRuntimeFolder {
 public:
  NoRuntimeFolder() {
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) previous_ = previous;
    unsetenv("XDG_RUNTIME_DIR");
  }
  ~NoRuntimeFolder() {
    if (!previous_.empty()) setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
  }

 private:
  std::string previous_;
};

// One user's running game must not lock out another user's: without a runtime folder the lock
// lives in a private folder named after the user, not in the shared temporary folder itself.
TEST(InstanceLockTest, WithoutARuntimeFolderTheLockIsInAPrivateFolderOfTheUser) {
  const NoRuntimeFolder noRuntime;
  const std::string path = InstanceLock::LockFilePath("halcyra/test\\lock");
  const std::string folder = "/tmp/halcyra-" + std::to_string(getuid());
  EXPECT_EQ(path, folder + "/halcyra_test_lock.lock");
  struct stat info {};
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_uid, getuid());
  EXPECT_EQ(info.st_mode & 077, 0u);

  InstanceLock first;
  InstanceLock second;
  ASSERT_TRUE(first.Acquire("halcyra-test-private-lock"));
  EXPECT_FALSE(second.Acquire("halcyra-test-private-lock"));
  first.Release();
  EXPECT_TRUE(second.Acquire("halcyra-test-private-lock"));
}

}  // namespace
}  // namespace halcyra
