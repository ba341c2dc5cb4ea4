// A write that dies half done, as at a crash or a power cut: the writing code runs in a child
// process whose files may grow only to a limit, so the kernel ends it with SIGXFSZ in the middle
// of the write, after its temporary file was made and before anything is renamed.
#pragma once

#include <cstddef>
#include <functional>

namespace halcyra::testing {

// Runs write in a child process limited to files of limitBytes; the signal that ended the child,
// or -1 when it ended by itself.
int RunKilledByFileSizeLimit(std::size_t limitBytes, const std::function<void()>& write);

}  // namespace halcyra::testing
