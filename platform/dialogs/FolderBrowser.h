// What a folder picker shows and where it stands: the current folder and the folders inside it,
// moved through by opening one of them or going up. Drawn by ImGuiFolderBrowser; plain so that
// tests can walk it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace halcyra {

class FolderBrowser {
 public:
  // Starts in start (a host path); in "/" when start cannot be listed.
  explicit FolderBrowser(const std::string& start);
  // Starts in the first of starts that can be listed; in "/" when none can.
  explicit FolderBrowser(const std::vector<std::string>& starts);

  // The current folder as a host path ending with "/".
  const std::string& Current() const { return current_; }
  // The folders inside it by name, sorted by their bytes; hidden ones (".name") are left out.
  const std::vector<std::string>& Subfolders() const { return subfolders_; }

  // Goes into Subfolders()[index]; false (staying) when there is no such folder or it cannot
  // be listed.
  bool Open(std::size_t index);
  // Goes to the folder above; false at "/" or when it cannot be listed.
  bool Up();

 private:
  bool List(const std::string& folder);

  std::string current_;
  std::vector<std::string> subfolders_;
};

}  // namespace halcyra
