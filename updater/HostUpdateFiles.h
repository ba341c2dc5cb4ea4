// The update's file operations on the real disk, through HostFile.
#pragma once

#include "updater/UpdateFiles.h"

namespace halcyra::updater {

// Holds no state of its own. Each method goes straight to HostFile or a POSIX call, and main makes
// one instance on the stack for each run and lends it by reference.
class HostUpdateFiles : public UpdateFiles {
 public:
  EntryKind KindOf(const std::string& path, bool followLinks) override;
  bool CanRead(const std::string& path) override;
  bool PermissionsOf(const std::string& path, unsigned& permissions) override;
  bool Remove(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Link(const std::string& from, const std::string& to) override;
  std::unique_ptr<WritableFile> Create(const std::string& path) override;
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override;
};

}  // namespace halcyra::updater
