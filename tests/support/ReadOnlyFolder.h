// A folder nobody may write into while the object lives, as a game installed under /usr/share
// is: its permissions are taken away, and where that does not stop the writer (the
// administrator, who runs the tests in containers) the folder is also marked immutable.
#pragma once

#include <filesystem>

namespace halcyra::testing {

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // False when the folder could still be written (the file system offers no way to stop it).
  bool Holds() const { return holds_; }

 private:
  std::filesystem::path folder_;
  bool immutable_ = false;
  bool holds_ = false;
};

}  // namespace halcyra::testing
