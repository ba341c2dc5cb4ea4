// The file operations an update goes through, so that a test can put faults between the update
// and the disk (a short write, a changed byte on the way back). Paths are host paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/FileSystem.h"

namespace halcyra::updater {

// A file being written; see HostFile for the meaning of each operation.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
  virtual bool SetTimes(const LocalTime& time) = 0;
  virtual bool SetPermissions(unsigned permissions) = 0;
  // False when what was written may not have reached the disk.
  virtual bool Close() = 0;
};

class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  virtual bool Size(std::uint64_t& size) = 0;
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
};

// What stands at a path.
enum class EntryKind {
  kNothing,
  kFile,   // a regular file
  kOther,  // a folder, a FIFO, a device, a socket, or (when links are not followed) a link
};

class UpdateFiles {
 public:
  virtual ~UpdateFiles() = default;
  // followLinks: whether a link counts as what it points at.
  virtual EntryKind KindOf(const std::string& path, bool followLinks) = 0;
  // True when the file exists and can be opened for reading.
  virtual bool CanRead(const std::string& path) = 0;
  virtual bool PermissionsOf(const std::string& path, unsigned& permissions) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Renames from to to, replacing a file called to.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // Gives the file from a second name, to (which must not exist); false where the file system
  // has no such links.
  virtual bool Link(const std::string& from, const std::string& to) = 0;
  // Null when the file cannot be created new for writing (anything already at the path, a
  // link included, is left alone and fails it), or opened for reading.
  virtual std::unique_ptr<WritableFile> Create(const std::string& path) = 0;
  virtual std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) = 0;
};

}  // namespace halcyra::updater
