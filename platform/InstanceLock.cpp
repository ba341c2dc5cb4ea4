#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace halcyra {
namespace {

// A folder that only this user can reach: made if missing, and accepted only when it is a real
// folder owned by the user with no access for others (a folder planted by another user in the
// shared temporary folder would let that user hold every lock).
bool MakePrivateFolder(const std::string& folder) {
  mkdir(folder.c_str(), 0700);
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return runtime;
  const std::string shared = "/tmp/halcyra-" + std::to_string(getuid());
  if (MakePrivateFolder(shared)) return shared;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string folder = (cache != nullptr && *cache != '\0') ? cache
                       : home != nullptr                      ? std::string(home) + "/.cache"
                                                              : std::string(".");
  mkdir(folder.c_str(), 0700);
  folder += "/halcyra";
  mkdir(folder.c_str(), 0700);
  return folder;
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::LockFilePath(std::string_view name) {
  const std::string folder = LockFolder();
  std::string file(name);
  for (char& c : file) {
    if (c == '/' || c == '\\') c = '_';
  }
  return folder + "/" + file + ".lock";
}

bool InstanceLock::Acquire(std::string_view name) {
  Release();
  const std::string path = LockFilePath(name);
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    close(descriptor);
    return false;
  }
  descriptor_ = descriptor;
  return true;
}

void InstanceLock::Release() {
  if (descriptor_ < 0) return;
  flock(descriptor_, LOCK_UN);
  close(descriptor_);
  descriptor_ = -1;
}

}  // namespace halcyra
