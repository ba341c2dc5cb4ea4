// The lines of one game table file that its reader could not use, told once the file is read in
// one box for the file: its caption is the file's whole game path ("scr/cgmode.txt"), its text
// says how many lines were passed over and, for the first few, the line's number, what is wrong
// with it and the line itself, so that a broken or foreign file (a table saved as UTF-16, a
// hundred thousand bad lines) costs the player one box. Every line also goes to standard error.
// The box comes through the script, which shows the same box once a run: a table read again at
// the next opening of its screen stays quiet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "resource/TableLineCheck.h"

namespace halcyra {

class CScript;

class BadTableLines {
 public:
  static constexpr int kNamedLines = 5;  // named in the box
  static constexpr std::size_t kNamedLineBytes = 60;

  BadTableLines(CScript& script, std::string_view path) : script_(script), path_(path) {}

  void Add(int lineNumber, std::string_view line, TableFault fault);
  // A table reader's callback that adds to these lines.
  BadTableLine Collector() {
    return [this](int lineNumber, std::string_view line, TableFault fault) { Add(lineNumber, line, fault); };
  }
  // Shows the box of the lines added; nothing when there were none.
  void Report();
  int Count() const { return count_; }
  // The file's game path as a player writes it, with "/" between folders.
  std::string ShownPath() const;
  // The words of the box for a fault (Shift-JIS).
  static std::string_view FaultText(TableFault fault);

 private:
  struct Line {
    int number;
    std::string text;
    TableFault fault;
  };

  // "N行目: FAULT: LINE", the line cut to kNamedLineBytes.
  static std::string Describe(const Line& line);
  void WriteToStandardError(const Line& line) const;

  CScript& script_;
  std::string path_;
  int count_ = 0;
  std::vector<Line> first_;  // the first kNamedLines lines, whole
};

}  // namespace halcyra
