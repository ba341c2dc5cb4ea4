// A file of the host opened by its host path (UTF-8, "/" separators), for programs that work on
// whole files outside the game's own paths: whole-buffer reads and writes, the size, the file
// times and the permission bits. Owns its descriptor; closing reports whether the written
// bytes reached the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/FileSystem.h"

namespace halcyra {

class HostFile {
 public:
  HostFile() = default;
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // Creates a new file for writing (rw-r--r-- less the umask). Closes any file open before.
  // False when it cannot be created, or when anything stands at the path already: a file is
  // never written through a link someone put in its place, nor emptied.
  bool Create(const std::string& hostPath);
  // Opens an existing file for reading, leaving its last-access time alone where the file is
  // the user's own; false when it cannot be opened or is no regular file (a FIFO, a device or a
  // folder is refused at once, see OpenRegularFile).
  bool OpenForReading(const std::string& hostPath);
  bool IsOpen() const { return descriptor_ >= 0; }

  // Move up to count bytes and return how many moved; they stop early only at a failure or, for
  // Read, the end of the file. 0 when no file is open.
  std::size_t Write(const void* buffer, std::size_t count);
  std::size_t Read(void* buffer, std::size_t count);

  // The size in bytes; false when no file is open or it cannot be taken.
  bool Size(std::uint64_t& size) const;
  // Sets the last-access and last-write times to a local time; false when the time does not
  // exist or cannot be set.
  bool SetTimes(const LocalTime& time);
  // Sets the permission bits (the low 12 bits of a mode, 0755 and the like).
  bool SetPermissions(unsigned permissions);

  // Closes the file; a file opened by Create is first flushed to the disk. False when the
  // flush or the close failed (what was written may then be lost) or nothing was open.
  bool Close();

  // The permission bits of a host file; false when it cannot be examined.
  static bool PermissionsOf(const std::string& hostPath, unsigned& permissions);

 private:
  int descriptor_ = -1;
  bool writing_ = false;
};

}  // namespace halcyra
