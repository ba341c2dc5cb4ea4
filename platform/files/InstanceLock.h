// A named lock that only one process of a user may hold at a time: an exclusive advisory lock on
// a file named after the lock in the user's runtime folder. The kernel drops it when the process
// dies, so a lock that is held is always held by a live process. Other users' games never see it.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when the name is not held afterwards; nothing is kept then. HeldElsewhere tells
  // whether another holder (this process or another) has it; otherwise Problem says why the
  // lock file could not be made or locked.
  bool Acquire(std::string_view name);
  void Release();
  bool IsHeld() const { return descriptor_ >= 0; }
  bool HeldElsewhere() const { return heldElsewhere_; }
  const std::string& Problem() const { return problem_; }

  // Where the lock file for a name lives: XDG_RUNTIME_DIR when it is a folder of the user's own,
  // else "halcyra" in the user's XDG state folder ($XDG_STATE_HOME, else ~/.local/state), else
  // "halcyra" in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache). Each is made private
  // when missing; empty when none can be used.
  static std::string LockFilePath(std::string_view name);

  // The name of the lock a game folder's program holds: base, then a hash of the folder's
  // canonical path, so that two games run at once while one folder however named (relative, or
  // through a symbolic link) is one game. A folder that cannot be resolved is taken as its
  // absolute path.
  static std::string GameFolderLockName(std::string_view base, const std::string& gameFolder);

 private:
  int descriptor_ = -1;
  bool heldElsewhere_ = false;
  std::string problem_;
};

}  // namespace halcyra
