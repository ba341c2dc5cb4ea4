// Error boxes come back when the same fault is met again (a table read at every opening of its
// screen, a statement run in a loop). The first box of a kind is shown; the same box again (same
// caption and text: the same message about the same file and line) only goes to standard error,
// so that no fault keeps a player answering boxes. Boxes that ask a question are always shown.
#pragma once

#include <cstddef>
#include <unordered_set>

#include "platform/Platform.h"

namespace halcyra {

class RepeatedErrorFilter {
 public:
  // The platform's answer for a box shown; the default answer for a repeat.
  MessageBoxResult Show(Platform& platform, const MessageBoxRequest& box);

 private:
  std::unordered_set<std::size_t> shown_;  // hashes of caption and text, which may be long
};

}  // namespace halcyra
