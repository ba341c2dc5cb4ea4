// The lines of one game table file that its reader could not use, told once the file is read:
// a few lines get a script error box each, as a statement's error would; more get one box that
// says how many lines were passed over and names the first of them, so that a broken or
// foreign file (a table saved as UTF-16, a hundred thousand bad lines) costs the player one
// box. Every line also goes to standard error. Boxes come through the script, which shows the
// same box once a run: a table read again at the next opening of its screen stays quiet.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halcyra {

class CScript;

class BadTableLines {
 public:
  static constexpr int kFewLines = 3;    // told one box a line
  static constexpr int kNamedLines = 5;  // named in the box of many
  static constexpr std::size_t kNamedLineBytes = 60;

  BadTableLines(CScript& script, std::string_view path) : script_(script), path_(path) {}

  void Add(int lineNumber, std::string_view line);
  // A table reader's callback that adds to these lines.
  auto Collector() {
    return [this](int lineNumber, std::string_view line) { Add(lineNumber, line); };
  }
  // Shows the boxes of the lines added; nothing when there were none.
  void Report();
  int Count() const { return count_; }

 private:
  void WriteToStandardError(int lineNumber, std::string_view line) const;

  CScript& script_;
  std::string path_;
  int count_ = 0;
  std::vector<std::pair<int, std::string>> first_;  // the first kNamedLines lines, whole
};

}  // namespace halcyra
