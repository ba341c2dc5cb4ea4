// A file dragged onto the real window arrives as SDL's drop event; the platform hands its path
// to the game's sink once and frees SDL's copy. Dropped text reaches nobody.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/SdlPlatform.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/IgnoredEvents.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

constexpr char kDroppedPath[] = "/home/writer/ソース 顔.psd";
constexpr int kDeliveredOnce = 10;  // the child's exit code when the sink got the path once

class DropRecorder : public testing::IgnoredEvents {
 public:
  void OnFileDrop(const std::string& hostPath) override { paths.push_back(hostPath); }
  std::vector<std::string> paths;
};

// Pushes an event carrying a string SDL's receiver must free, as the desktop's drop does.
void PushDrop(std::uint32_t type, const char* text) {
  SDL_Event event{};
  event.type = type;
  event.drop.file = SDL_strdup(text);
  SDL_PushEvent(&event);
}

// The window system keeps memory the sanitizer build cannot trace, so the window lives in a
// child process that leaves with _exit, past the leak check.
pid_t DropInChildProcess(const std::vector<std::string>& environment) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
  SdlPlatform platform;
  if (!platform.IsUsable() || !platform.OpenWindow(800, 600)) _exit(1);
  PushDrop(SDL_DROPTEXT, "some words");
  PushDrop(SDL_DROPFILE, kDroppedPath);
  DropRecorder sink;
  platform.PumpEvents(sink);
  _exit(sink.paths == std::vector<std::string>{kDroppedPath} ? kDeliveredOnce : 2);
}

TEST(DropEventWindowTest, ADroppedFileReachesTheSinkWithItsPath) {
  if (!testing::ToolsInstalled({"Xvfb"})) GTEST_SKIP() << "Xvfb (package xvfb) is missing";
  testing::TempFolder folder;
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  std::vector<std::string> environment = display.Environment();
  environment.push_back("SDL_RENDER_DRIVER=software");
  environment.push_back("SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(testing::WaitForExit(DropInChildProcess(environment)), kDeliveredOnce);
}

}  // namespace
}  // namespace halcyra
