#include "platform/files/HostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace halcyra {

HostFile::~HostFile() { Close(); }

bool HostFile::Create(const std::string& hostPath) {
  Close();
  descriptor_ = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  writing_ = descriptor_ >= 0;
  return writing_;
}

bool HostFile::OpenForReading(const std::string& hostPath) {
  Close();
  // Reading back a file just stamped must not move its last-access time; only the file's
  // owner may ask for that, so others open it plainly.
  descriptor_ = OpenRegularFile(hostPath, O_RDONLY | O_NOATIME);
  if (descriptor_ < 0 && errno == EPERM) descriptor_ = OpenRegularFile(hostPath, O_RDONLY);
  return descriptor_ >= 0;
}

namespace {

// Repeats a transfer (read or write of up to the bytes left, at an offset) until count bytes
// moved, the end came or it failed; how many bytes moved.
template <typename Transfer>
std::size_t TransferAll(std::size_t count, Transfer transfer) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t moved = transfer(done, count - done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) break;
    done += static_cast<std::size_t>(moved);
  }
  return done;
}

}  // namespace

std::size_t HostFile::Write(const void* buffer, std::size_t count) {
  if (descriptor_ < 0) return 0;
  const auto* bytes = static_cast<const char*>(buffer);
  return TransferAll(count, [&](std::size_t at, std::size_t left) {
    return write(descriptor_, bytes + at, left);
  });
}

std::size_t HostFile::Read(void* buffer, std::size_t count) {
  if (descriptor_ < 0) return 0;
  auto* bytes = static_cast<char*>(buffer);
  return TransferAll(count, [&](std::size_t at, std::size_t left) {
    return read(descriptor_, bytes + at, left);
  });
}

bool HostFile::Size(std::uint64_t& size) const {
  struct stat info {};
  if (descriptor_ < 0 || fstat(descriptor_, &info) != 0) return false;
  size = static_cast<std::uint64_t>(info.st_size);
  return true;
}

bool HostFile::SetTimes(const LocalTime& time) {
  if (descriptor_ < 0) return false;
  std::tm local{};
  local.tm_year = time.year - 1900;
  local.tm_mon = time.month - 1;
  local.tm_mday = time.day;
  local.tm_hour = time.hour;
  local.tm_min = time.minute;
  local.tm_sec = time.second;
  local.tm_isdst = -1;  // whatever the zone's rule was on that day
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return false;
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  return futimens(descriptor_, times) == 0;
}

bool HostFile::SetPermissions(unsigned permissions) {
  return descriptor_ >= 0 && fchmod(descriptor_, static_cast<mode_t>(permissions & 07777)) == 0;
}

bool HostFile::Close() {
  if (descriptor_ < 0) return false;
  const bool flushed = !writing_ || fsync(descriptor_) == 0;
  const bool closed = close(descriptor_) == 0;
  descriptor_ = -1;
  writing_ = false;
  return flushed && closed;
}

bool HostFile::PermissionsOf(const std::string& hostPath, unsigned& permissions) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return false;
  permissions = static_cast<unsigned>(info.st_mode & 07777);
  return true;
}

}  // namespace halcyra
