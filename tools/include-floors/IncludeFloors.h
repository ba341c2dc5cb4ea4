// IncludeFloors: the floors of the source tree (docs/floors.txt) and the check that every
// quoted include of a floored folder runs to its own folder or down a floor.
//
// An include names a project folder by its first path component ("scenario/KeyWait.h").
// Includes of a folder on a higher floor, of another folder on the same floor, or of a project
// folder outside the floors (tests/, bench/, fuzz/) are violations. Includes whose first
// component is no folder of the tree (third-party headers such as "imgui.h") are not checked.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

struct FloorViolation {
  std::string file;  // relative to the tree's root, with '/'
  int line = 0;      // from 1
  std::string include;
  std::string reason;
};

class IncludeFloors {
 public:
  // Reads a table: one floor a line from the bottom, folder names separated by blanks or tabs,
  // '#' starting a comment. False, with error naming the line, when a folder is listed twice,
  // a name has a '/' or no floor is given; the table is then empty.
  bool ParseTable(std::string_view text, std::string& error);
  // ParseTable on a file's text; false, with error, also when the file cannot be read.
  bool LoadTable(const std::filesystem::path& path, std::string& error);

  // The violations of one file's text. path is relative to the root ("scenario/KeyWait.cpp");
  // treeFolders are the names of the root's folders, so that includes of project folders
  // outside the floors are told from third-party headers. A file outside the floors has none.
  std::vector<FloorViolation> CheckFile(std::string_view path, std::string_view text,
                                        const std::set<std::string>& treeFolders) const;

  // Checks every .h and .cpp file under the floored folders of root, in path order. False,
  // with error, when root cannot be read.
  bool CheckTree(const std::filesystem::path& root, std::vector<FloorViolation>& violations,
                 std::string& error) const;

  int FloorCount() const { return floorCount_; }

 private:
  std::map<std::string, int, std::less<>> floorOf_;  // folder -> floor, 0 at the bottom
  int floorCount_ = 0;
};

// "file:line: #include "x": reason", the form compilers use, so editors can jump to it.
std::string FormatViolation(const FloorViolation& violation);

}  // namespace halcyra
