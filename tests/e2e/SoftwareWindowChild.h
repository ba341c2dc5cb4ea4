// Work on a real software window, in a process of its own (the window system keeps memory the
// sanitizer build cannot trace): the child opens an 800 x 600 window of SdlPlatform on the
// virtual display and writes what the work reports to a file, which the test then reads.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/window/SdlPlatform.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/TempFolder.h"

namespace halcyra::testing {

struct WindowChildResult {
  int exitCode = -1;   // 0 when the window opened and the work ran to its end
  std::string report;  // what the work wrote, or "no window"
};

WindowChildResult RunInSoftwareWindow(const VirtualDisplay& display, const TempFolder& folder,
                                      const std::function<void(SdlPlatform&, std::ostream&)>& work);

}  // namespace halcyra::testing
