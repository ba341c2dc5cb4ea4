/*
 * Runs test work against a real software-rendered SDL window in a forked child. The child sets the
 * virtual display's environment, opens an 800 x 600 window and lets the work write to a report
 * file. The parent waits for the exit code and reads the report back when it exists.
 */
#include "tests/e2e/SoftwareWindowChild.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace halcyra::testing {
namespace {

constexpr char kReportFile[] = "window-report.txt";

[[noreturn]] void WorkInChild(const VirtualDisplay& display, const std::string& reportPath,
                              const std::function<void(SdlPlatform&, std::ostream&)>& work) {
  std::vector<std::string> environment = display.Environment();
  environment.push_back("SDL_RENDER_DRIVER=software");
  // putenv keeps the pointers themselves; environment stays alive because this function never
  // returns.
  for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
  SdlPlatform platform(WindowRenderer::kSoftware);
  std::ofstream out(reportPath);
  if (!platform.IsUsable() || !platform.OpenWindow(800, 600)) {
    out << "no window\n";
    out.close();
    _exit(1);
  }
  work(platform, out);
  out.close();
  // _exit ends the child without running the parent's static destructors or atexit handlers.
  _exit(0);
}

}  // namespace

WindowChildResult RunInSoftwareWindow(
    const VirtualDisplay& display, const TempFolder& folder,
    const std::function<void(SdlPlatform&, std::ostream&)>& work) {
  const pid_t child = fork();
  if (child == 0) WorkInChild(display, folder.File(kReportFile), work);
  WindowChildResult result;
  result.exitCode = WaitForExit(child);
  if (folder.Exists(kReportFile)) result.report = folder.Read(kReportFile);
  return result;
}

}  // namespace halcyra::testing
