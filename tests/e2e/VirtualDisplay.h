// Running the real game programs in tests: child processes, patience while waiting for them,
// and a virtual X server (Xvfb) for the length of a test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

namespace halcyra::testing {

// How long the real programs get for each step (starting, typing a page, ending): generous,
// because the sanitizer build on a busy machine is slow. A limit to give up at, never a
// measurement.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPollInterval = std::chrono::milliseconds(200);

// True when every tool is on the path.
bool ToolsInstalled(std::initializer_list<const char*> tools);

// Starts a program as a child of the test, from "/", with extra environment settings
// ("NAME=VALUE"); its standard error goes to errorFile when one is named.
pid_t StartProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& errorFile = "");

// Waits for a child to end: its exit code, or -1 when it ended by a signal or did not end in
// time (it is then killed).
int WaitForExit(pid_t pid);

// Calls `ready` every poll interval until it says yes; false when patience runs out.
template <typename Ready>
bool PollUntil(Ready ready) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

// A virtual X server for the length of a test. Xvfb picks a free display number itself and
// writes it to a pipe (-displayfd), so tests run side by side never race for one display.
// Local clients connect without a cookie; the authority named for them is the test's own
// (empty) file, so that a user's ~/.Xauthority plays no part.
class VirtualDisplay {
 public:
  // screen: Xvfb's "WIDTHxHEIGHTxDEPTH".
  explicit VirtualDisplay(const TempFolder& folder, const std::string& screen = "1024x768x24");
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // False when the server did not come up.
  bool IsUp() const { return !display_.empty(); }
  // The environment settings a client needs: "DISPLAY=:99" and "XAUTHORITY=FILE".
  std::vector<std::string> Environment() const { return {display_, authority_}; }

  // Runs a shell command against this display; true when it exits with 0.
  bool Run(const std::string& command) const;

 private:
  std::string display_;
  std::string authority_;
  pid_t pid_ = -1;
};

}  // namespace halcyra::testing
