/*
 * Reads the checkpoint list and answers which checkpoint sits at a script line. Parse splits the
 * text into lines numbered from 1 and hands each to ParseLine, which fills a map keyed by the
 * script's ScriptCoverage::KeyOf form and the line. At applies the same KeyOf to its path, so
 * lookups and entries meet in the same form. A later line naming the same place replaces the
 * earlier name.
 */
#include "tools/halcyra-tool/CheckpointList.h"

#include <algorithm>
#include <sstream>

#include "tools/halcyra-tool/Arguments.h"
#include "tools/halcyra-tool/ScriptCoverage.h"

namespace halcyra {

bool CheckpointList::IsValidName(std::string_view name) {
  return !name.empty() && name.size() <= kNameLimit &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
         });
}

std::string CheckpointList::NameInMark(std::string_view line) {
  // The mark must start the line; the name is the first word after it, so ";@check harbour" and
  // ";@checkharbour" both give "harbour".
  if (line.substr(0, kScriptMark.size()) != kScriptMark) return "";
  std::istringstream words{std::string(line.substr(kScriptMark.size()))};
  std::string name;
  words >> name;
  return name;
}

bool CheckpointList::ParseLine(std::string_view line, int number, std::vector<std::string>& errors) {
  // Everything from the first '#' on is dropped before splitting into words.
  std::istringstream words{std::string(line.substr(0, line.find('#')))};
  std::string name;
  std::string script;
  std::string lineText;
  std::string extra;
  // A blank or comment-only line is accepted and adds nothing.
  if (!(words >> name)) return true;
  const std::string where = std::string(kFileName) + ":" + std::to_string(number) + ": ";
  int scriptLine = 0;
  // Exactly three words are required, and the line must be an integer from 1 to 10000000.
  if (!(words >> script >> lineText) || (words >> extra) ||
      !ParseInteger(lineText.c_str(), 1, 10000000, scriptLine)) {
    errors.push_back(where + "write NAME SCRIPT LINE, as in: harbour scr/open.scr 57");
    return false;
  }
  if (!IsValidName(name)) {
    errors.push_back(where + "the name \"" + name + "\" may hold letters, digits, - and _ only");
    return false;
  }
  // A second name for the same script line replaces the first without an error.
  places_[{ScriptCoverage::KeyOf(script), scriptLine}] = name;
  return true;
}

bool CheckpointList::Parse(std::string_view text, std::vector<std::string>& errors) {
  bool good = true;
  int number = 1;
  // A last line without a newline is still read, and text ending in '\n' adds no empty line after
  // it.
  for (std::size_t start = 0; start < text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // ParseLine runs before && so that every line is checked and reported even after an earlier
    // fault.
    good = ParseLine(text.substr(start, end - start), number, errors) && good;
    start = end + 1;
  }
  return good;
}

const std::string* CheckpointList::At(std::string_view gamePath, int line) const {
  const auto place = places_.find({ScriptCoverage::KeyOf(gamePath), line});
  return place == places_.end() ? nullptr : &place->second;
}

}  // namespace halcyra
