/*
 * Finds a private folder for lock files, names the lock files in it, and holds a non-blocking
 * exclusive flock on one of them. LockFilePath asks LockFolder for the first usable folder
 * (runtime, then state, then cache), and Acquire opens and locks the file at that path. Acquire
 * and the destructor both go through Release, so a second Acquire drops the earlier lock and the
 * last problem first.
 */
#include "platform/files/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/files/XdgFolder.h"
#include "platform/text/TextHash.h"

namespace halcyra {
namespace {

// A folder another user owns would let that user hold every lock, or keep the game from ever
// making one.
bool IsOwnFolder(const std::string& folder) {
  // lstat does not follow links, so a link that points at a folder fails S_ISDIR and is not taken
  // as the user's own; W_OK|X_OK is needed to make a lock file in it.
  struct stat info {};
  return !folder.empty() && lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == getuid() && access(folder.c_str(), W_OK | X_OK) == 0;
}

// Makes the folder and each missing parent, private; true when it is then the user's own.
bool MakeOwnFolder(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
  return IsOwnFolder(folder);
}

std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && IsOwnFolder(runtime)) return runtime;
  // The state folder is tried before the cache folder; each gets its own "halcyra" subfolder.
  for (const auto& [variable, fallback] : {std::pair{"XDG_STATE_HOME", "/.local/state"},
                                           std::pair{"XDG_CACHE_HOME", "/.cache"}}) {
    const std::string base = XdgFolder::Of(variable, fallback);
    if (!base.empty() && MakeOwnFolder(base + "/halcyra")) return base + "/halcyra";
  }
  return {};
}

std::string CanonicalFolder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::canonical(folder, error);
  if (!error) return canonical.string();
  // Used when canonical fails (for example, the folder does not exist).
  return std::filesystem::absolute(folder, error).lexically_normal().string();
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::LockFilePath(std::string_view name) {
  const std::string folder = LockFolder();
  if (folder.empty()) return {};
  std::string file(name);
  // Separators are replaced so the lock file stays directly in the lock folder: "a/b" becomes
  // "a_b.lock".
  for (char& c : file) {
    if (c == '/' || c == '\\') c = '_';
  }
  return folder + "/" + file + ".lock";
}

std::string InstanceLock::GameFolderLockName(std::string_view base,
                                             const std::string& gameFolder) {
  // 16 hex digits plus the terminator; "%016llx" pads, so a hash of 0x2a gives "000000000000002a".
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(TextHash(CanonicalFolder(gameFolder))));
  return std::string(base) + "-" + hash;
}

bool InstanceLock::Acquire(std::string_view name) {
  Release();
  const std::string path = LockFilePath(name);
  if (path.empty()) {
    problem_ = "no runtime, state or cache folder of the user's own can hold the lock";
    return false;
  }
  // No O_TRUNC: the file is reused as it is and its contents never matter. O_NOFOLLOW refuses a
  // link placed at the path.
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) {
    problem_ = path + ": " + std::strerror(errno);
    return false;
  }
  // LOCK_NB fails at once with EWOULDBLOCK instead of waiting for the holder; other errors leave
  // heldElsewhere_ false.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    problem_ = path + ": " + std::strerror(errno);
    close(descriptor);
    return false;
  }
  descriptor_ = descriptor;
  return true;
}

void InstanceLock::Release() {
  heldElsewhere_ = false;
  problem_.clear();
  if (descriptor_ < 0) return;
  // The lock file itself stays for the next holder.
  flock(descriptor_, LOCK_UN);
  close(descriptor_);
  descriptor_ = -1;
}

}  // namespace halcyra
