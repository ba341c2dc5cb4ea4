// Opening a file or a web address the way the desktop does, with its own handler (xdg-open).
#pragma once

#include <string>

namespace halcyra {

// Starts xdg-open on target directly (no shell reads target) and waits for it to hand the target
// to its handler. False when xdg-open could not be started or reported a failure (no handler, no
// such file).
bool OpenWithDesktop(const std::string& target);

}  // namespace halcyra
