/*
 * Makes a folder unwritable by giving it mode 0555, and marks it immutable with chattr when it is
 * still writable after that. It records whether either step worked. The destructor clears the
 * immutable mark only if it set it, then gives the folder mode 0755.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/files/PlayerFiles.h"

namespace halcyra::testing {
namespace {

// Output is thrown away, and only a zero exit status counts as success, so a missing or refused
// chattr leaves immutable_ false.
bool RunQuietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code error;
  std::filesystem::permissions(folder_, std::filesystem::perms(0555), error);
  if (FolderIsWritable(folder_.string())) {
    immutable_ = RunQuietly("chattr +i '" + folder_.string() + "'");
  }
  // Writability is tested again after both steps, so Holds reports what the file system enforces.
  holds_ = !FolderIsWritable(folder_.string());
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (immutable_) RunQuietly("chattr -i '" + folder_.string() + "'");
  std::error_code error;
  std::filesystem::permissions(folder_, std::filesystem::perms(0755), error);
}

}  // namespace halcyra::testing
