#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Program.h"
#include "platform/files/InstanceLock.h"
#include "resource/CMutex.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

// Points the runtime folder (where lock files live) somewhere else for one test.
class RuntimeFolderOverride {
 public:
  explicit RuntimeFolderOverride(const std::string& folder) {
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) previous_ = previous;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  ~RuntimeFolderOverride() {
    if (previous_.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    }
  }

 private:
  std::string previous_;
};

// How a program is started: with SDL's offscreen video, and as a real program on a virtual X
// server (when Xvfb is installed), where it would otherwise open its window.
struct Launch {
  const char* name;
  bool needsXvfb;
};

constexpr Launch kLaunches[] = {{"offscreen", false}, {"xvfb", true}};

// The words in front of the program's command line for a launch.
std::string LaunchPrefix(const Launch& launch, const std::optional<testing::VirtualDisplay>& display) {
  if (!launch.needsXvfb) return "SDL_VIDEODRIVER=offscreen timeout 20 ";
  std::string prefix = "env ";
  for (const std::string& setting : display->Environment()) prefix += "'" + setting + "' ";
  return prefix + "timeout 30 ";
}

// The lock a copy of the game in folder holds while it runs.
std::string LockOfGameIn(const std::string& folder) {
  return InstanceLock::GameFolderLockName(kInstanceLockName, folder);
}

// Both game programs end at once with exit code 1 while the instance lock of their folder is
// held, before they open any window. The lock lives in a runtime folder of the test's own.
TEST(SecondCopyTest, GameProgramsExitWithCodeOneWhileAnotherCopyRuns) {
  const bool xvfbInstalled = testing::ToolsInstalled({"Xvfb"});
  testing::TempFolder runtime;
  std::optional<testing::VirtualDisplay> display;
  if (xvfbInstalled) display.emplace(runtime);
  const RuntimeFolderOverride override(runtime.Path().string());
  CMutex running;
  ASSERT_TRUE(running.Create(LockOfGameIn(std::filesystem::path(HALCYRA_GAME_PATH).parent_path())));
  ASSERT_EQ(std::filesystem::path(HALCYRA_GAME_PATH).parent_path(),
            std::filesystem::path(HALCYRA_GDI_GAME_PATH).parent_path());
  for (const Launch& launch : kLaunches) {
    if (launch.needsXvfb && !(display && display->IsUp())) continue;
    for (const char* program : {HALCYRA_GAME_PATH, HALCYRA_GDI_GAME_PATH}) {
      // The game records its folder at start; the record goes to the test's folder.
      const std::string command = "cd / && XDG_CONFIG_HOME='" + runtime.File("config") + "' " +
                                  LaunchPrefix(launch, display) + program + " >/dev/null 2>&1";
      const int status = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(status)) << launch.name << ": " << program;
      EXPECT_EQ(WEXITSTATUS(status), kExitAlreadyRunning) << launch.name << ": " << program;
    }
  }
}

// Each game folder has its own lock: while a copy of the demo runs in one folder, another copy
// in a second folder starts (and ends through the terminate signal as a quit does), and the
// first folder, named directly or through a symbolic link, is refused.
TEST(SecondCopyTest, ACopyInAnotherFolderRunsWhileOneRuns) {
  const std::filesystem::path demo = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";
  testing::TempFolder folder;
  const RuntimeFolderOverride override(folder.File("runtime"));
  std::filesystem::create_directory(folder.File("runtime"));
  for (const char* copy : {"one", "two"}) {
    std::filesystem::copy(demo, folder.Path() / copy, std::filesystem::copy_options::recursive);
  }
  std::filesystem::create_directory_symlink(folder.Path() / "one", folder.Path() / "link");
  CMutex running;
  ASSERT_TRUE(running.Create(LockOfGameIn(folder.File("one"))));
  const auto play = [&](const char* game) {
    const std::string command = "cd / && XDG_CONFIG_HOME='" + folder.File("config") +
                                "' XDG_STATE_HOME='" + folder.File("state") +
                                "' SDL_VIDEODRIVER=offscreen timeout --preserve-status -s TERM 5 " +
                                HALCYRA_GAME_PATH + " --game '" + folder.File(game) +
                                "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(play("two"), kExitNormal);
  EXPECT_EQ(play("one"), kExitAlreadyRunning);
  EXPECT_EQ(play("link"), kExitAlreadyRunning);
}

}  // namespace
}  // namespace halcyra
