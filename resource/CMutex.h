// CMutex: the single-instance guard. "Mutex" here means a named single-instance file lock, held
// by at most one owner across all processes, not a thread synchronisation primitive.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/InstanceLock.h"

namespace halcyra {

// The start of the name of the lock a running game holds, which the updater also takes to tell
// whether the game runs; the game folder completes it (InstanceLock::GameFolderLockName).
inline constexpr char kInstanceLockName[] = "XXX_MUTEX_OBJECT";

class CMutex {
 public:
  // Takes the lock called name (any text; it names a lock file in the runtime folder), dropping
  // any lock this object held. False when it is not held afterwards; nothing is kept then. Only
  // HeldElsewhere (another holder, in this process or another live one, has the name) means the
  // game runs; otherwise Problem says why no lock could be made. The lock is released by Close,
  // by destruction, or by the kernel when the process ends.
  bool Create(std::string_view name);
  void Close();
  bool HeldElsewhere() const { return lock_.HeldElsewhere(); }
  const std::string& Problem() const { return lock_.Problem(); }

 private:
  InstanceLock lock_;
};

}  // namespace halcyra
