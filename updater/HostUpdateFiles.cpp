/*
 * Adapts HostFile and POSIX calls to the UpdateFiles interface, so an update's disk access goes
 * through one object that a test can replace. Create and OpenForReading open a fresh HostFile and
 * wrap it in a private adapter that owns it and passes each call through unchanged. The path
 * queries call stat, lstat, remove, rename and link directly, and each one turns a zero return
 * into true.
 */
#include "updater/HostUpdateFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/HostFile.h"

namespace halcyra::updater {
namespace {

// Owns its HostFile for the adapter's lifetime, and every override returns HostFile's result as
// is.
class HostWritableFile : public WritableFile {
 public:
  explicit HostWritableFile(std::unique_ptr<HostFile> file) : file_(std::move(file)) {}
  std::size_t Write(const void* buffer, std::size_t count) override {
    return file_->Write(buffer, count);
  }
  bool SetTimes(const LocalTime& time) override { return file_->SetTimes(time); }
  bool SetPermissions(unsigned permissions) override { return file_->SetPermissions(permissions); }
  bool Close() override { return file_->Close(); }

 private:
  std::unique_ptr<HostFile> file_;
};

class HostReadableFile : public ReadableFile {
 public:
  explicit HostReadableFile(std::unique_ptr<HostFile> file) : file_(std::move(file)) {}
  bool Size(std::uint64_t& size) override { return file_->Size(size); }
  std::size_t Read(void* buffer, std::size_t count) override { return file_->Read(buffer, count); }

 private:
  std::unique_ptr<HostFile> file_;
};

}  // namespace

// Anything that cannot be examined, other than a missing path, counts as something in the way.
EntryKind HostUpdateFiles::KindOf(const std::string& path, bool followLinks) {
  // Zero-initialised so that no field is read uninitialised if the call leaves some of them unset.
  struct stat info {};
  // lstat describes a link itself, so with followLinks false a link fails S_ISREG and counts as
  // kOther.
  const int result = followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
  // errno is read straight after the failing call. Only ENOENT means kNothing; for example, EACCES
  // on a folder that cannot be searched gives kOther.
  if (result != 0) return errno == ENOENT ? EntryKind::kNothing : EntryKind::kOther;
  // Folders, FIFOs, devices, sockets and unfollowed links all fall to kOther here.
  return S_ISREG(info.st_mode) ? EntryKind::kFile : EntryKind::kOther;
}

bool HostUpdateFiles::CanRead(const std::string& path) {
  // The result is only whether the open succeeded; the stack HostFile is dropped at return and
  // nothing is read.
  HostFile file;
  return file.OpenForReading(path);
}

bool HostUpdateFiles::PermissionsOf(const std::string& path, unsigned& permissions) {
  return HostFile::PermissionsOf(path, permissions);
}

// Any nonzero return is false; errno is not kept for the caller.
bool HostUpdateFiles::Remove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool HostUpdateFiles::Rename(const std::string& from, const std::string& to) {
  // On POSIX, rename replaces an existing file at to in one step.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool HostUpdateFiles::Link(const std::string& from, const std::string& to) {
  // A hard link, so both names refer to the same file afterwards. link fails when to exists or
  // lies on another file system.
  return link(from.c_str(), to.c_str()) == 0;
}

std::unique_ptr<WritableFile> HostUpdateFiles::Create(const std::string& path) {
  auto file = std::make_unique<HostFile>();
  // On failure the unwrapped HostFile is freed with its unique_ptr, and the caller sees null.
  if (!file->Create(path)) return nullptr;
  return std::make_unique<HostWritableFile>(std::move(file));
}

std::unique_ptr<ReadableFile> HostUpdateFiles::OpenForReading(const std::string& path) {
  auto file = std::make_unique<HostFile>();
  if (!file->OpenForReading(path)) return nullptr;
  return std::make_unique<HostReadableFile>(std::move(file));
}

}  // namespace halcyra::updater
