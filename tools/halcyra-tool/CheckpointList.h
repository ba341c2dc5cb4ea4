// The checkpoints a maker lists in tests/checkpoints.txt, one a line: NAME SCRIPT LINE, taken
// before the statement at that line ("harbour scr/open.scr 57"); "#" starts a comment. Scripts
// can mark them too, with a comment line ";@check NAME" that the engine passes over.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halcyra {

class CheckpointList {
 public:
  static constexpr std::size_t kNameLimit = 64;
  static constexpr char kFileName[] = "tests/checkpoints.txt";  // as reports name it
  static constexpr char kListName[] = "checkpoints.txt";        // in the tests folder
  // The comment that marks a checkpoint in a script, before its name.
  static constexpr std::string_view kScriptMark = ";@check";

  // Reads the list's text; false with each fault, "tests/checkpoints.txt:3: ...", in errors.
  bool Parse(std::string_view text, std::vector<std::string>& errors);
  // The checkpoint listed before the statement at the line of the script at a game path, or null.
  const std::string* At(std::string_view gamePath, int line) const;
  // A name becomes file names under tests/golden/: letters, digits, "-" and "_" only.
  static bool IsValidName(std::string_view name);
  // The name a ";@check NAME" line gives (empty for another line).
  static std::string NameInMark(std::string_view line);

 private:
  bool ParseLine(std::string_view line, int number, std::vector<std::string>& errors);

  std::map<std::pair<std::string, int>, std::string> places_;
};

}  // namespace halcyra
