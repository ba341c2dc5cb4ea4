/*
 * LoadTable reads the table and ParseTable makes each line that names folders one floor, mapping
 * every folder on it to that floor's index from 0. CheckTree collects the root's top-level
 * folders, gathers the .h and .cpp files under each floored folder that exists, sorts them, and
 * passes each file's text to CheckFile with its path relative to the root. CheckFile sorts each
 * quoted include by its first path component. With an empty table CheckFile finds nothing, so a
 * table must be parsed first.
 */
#include "tools/include-floors/IncludeFloors.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace halcyra {
namespace {

constexpr std::string_view kBlanks = " \t\r";

// Carriage returns count as blanks, so lines ending in CRLF trim the same way. A line of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(kBlanks);
  return text.substr(start, end - start + 1);
}

// Calls take(line, number) for every line of text, numbered from 1.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    take(text.substr(0, end), ++number);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// The path of a line `#include "path"` (blanks allowed around '#'), else empty.
std::string_view QuotedInclude(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '#') return {};
  line = Trim(line.substr(1));
  constexpr std::string_view kInclude = "include";
  if (!line.starts_with(kInclude)) return {};
  line = Trim(line.substr(kInclude.size()));
  // Angle-bracket includes give empty here and are never checked.
  if (line.size() < 2 || line.front() != '"') return {};
  const std::size_t close = line.find('"', 1);
  if (close == std::string_view::npos) return {};
  // For `  # include "scenario/KeyWait.h"` the result is scenario/KeyWait.h.
  return line.substr(1, close - 1);
}

std::string_view FirstComponent(std::string_view path) {
  const std::size_t slash = path.find('/');
  // A path with no '/' such as "imgui.h" has no component, so its include is skipped.
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool IsSource(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp";
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  text = bytes.str();
  return true;
}

}  // namespace

bool IncludeFloors::ParseTable(std::string_view text, std::string& error) {
  // Clearing first keeps a second parse from mixing with an earlier table.
  floorOf_.clear();
  floorCount_ = 0;
  bool ok = true;
  ForEachLine(text, [&](std::string_view line, int number) {
    // After the first bad line the rest are skipped, so error names the first fault.
    if (!ok) return;
    // The comment is cut before trimming, so a '#' anywhere ends the line's names.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) return;
    while (!line.empty()) {
      // The last name has no blank after it; min turns npos into the line's end.
      const std::size_t end = std::min(line.find_first_of(kBlanks), line.size());
      const std::string_view folder = line.substr(0, end);
      line = Trim(line.substr(end));
      if (folder.find('/') != std::string_view::npos ||
          !floorOf_.emplace(std::string(folder), floorCount_).second) {
        error = "line " + std::to_string(number) + ": \"" + std::string(folder) +
                "\" is not a folder name listed once";
        ok = false;
        return;
      }
    }
    // Only lines that named a folder reach here, since blank and comment-only lines returned
    // above.
    ++floorCount_;
  });
  if (ok && floorCount_ == 0) {
    error = "the table names no floor";
    ok = false;
  }
  if (!ok) {
    // A failed parse leaves no partial table behind.
    floorOf_.clear();
    floorCount_ = 0;
  }
  return ok;
}

std::vector<FloorViolation> IncludeFloors::CheckFile(
    std::string_view path, std::string_view text,
    const std::set<std::string>& treeFolders) const {
  std::vector<FloorViolation> violations;
  const std::string_view folder = FirstComponent(path);
  const auto own = floorOf_.find(folder);
  // A file whose first folder is not on any floor has nothing to check.
  if (own == floorOf_.end()) return violations;
  ForEachLine(text, [&](std::string_view line, int number) {
    const std::string_view include = QuotedInclude(line);
    const std::string_view target = FirstComponent(include);
    if (target.empty() || target == folder) return;
    std::string reason;
    const auto floor = floorOf_.find(target);
    if (floor == floorOf_.end()) {
      // A component that is no folder of the tree is taken for a third-party header and skipped.
      if (treeFolders.count(std::string(target)) == 0) return;
      reason = std::string(target) + "/ stands outside the floors";
    } else if (floor->second > own->second) {
      reason = std::string(folder) + "/ (floor " + std::to_string(own->second + 1) +
               ") includes " + std::string(target) + "/ on the higher floor " +
               std::to_string(floor->second + 1);
    } else if (floor->second == own->second) {
      reason = std::string(folder) + "/ and " + std::string(target) +
               "/ share a floor and stand apart";
    } else {
      return;
    }
    violations.push_back({std::string(path), number, std::string(include), std::move(reason)});
  });
  return violations;
}

bool IncludeFloors::LoadTable(const std::filesystem::path& path, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = path.string() + ": cannot be read";
    return false;
  }
  if (ParseTable(text, error)) return true;
  error = path.string() + ": " + error;
  return false;
}

bool IncludeFloors::CheckTree(const std::filesystem::path& root,
                              std::vector<FloorViolation>& violations, std::string& error) const {
  std::error_code failure;
  std::set<std::string> treeFolders;
  // The error_code overloads report failure instead of throwing. The loop ends on error, and
  // failure is checked after it.
  for (const auto& entry : std::filesystem::directory_iterator(root, failure)) {
    if (entry.is_directory()) treeFolders.insert(entry.path().filename().string());
  }
  if (failure) {
    error = root.string() + ": " + failure.message();
    return false;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& [folder, floor] : floorOf_) {
    // Floored folders that the tree lacks are skipped without an error.
    if (treeFolders.count(folder) == 0) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, failure)) {
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    if (failure) {
      error = (root / folder).string() + ": " + failure.message();
      return false;
    }
  }
  // Sorting fixes the output order, whatever order the directory iteration gave.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::string text;
    if (!ReadWholeFile(file, text)) {
      error = file.string() + ": cannot be read";
      return false;
    }
    // generic_string gives '/' separators, which FirstComponent and the violations need.
    const std::string relative = file.lexically_relative(root).generic_string();
    for (FloorViolation& violation : CheckFile(relative, text, treeFolders)) {
      violations.push_back(std::move(violation));
    }
  }
  // True even when violations were found. They are appended to the caller's vector, which is not
  // cleared here.
  return true;
}

std::string FormatViolation(const FloorViolation& violation) {
  return violation.file + ":" + std::to_string(violation.line) + ": #include \"" +
         violation.include + "\": " + violation.reason;
}

}  // namespace halcyra
