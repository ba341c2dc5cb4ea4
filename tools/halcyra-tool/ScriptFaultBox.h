// Which message boxes of a headless run tell a fault of the game's scripts.
#pragma once

#include "platform/Platform.h"

namespace halcyra {

// A script error box other than the report that the script ran to its end, which is how a
// headless run of a script ends.
bool IsScriptFault(const MessageBoxRequest& box);

}  // namespace halcyra
