/*
 * Records, for each script keyed by its lower-case file name, which lines hold statements and
 * which lines a run reached, then reports the unreached statement lines and per-script counts. A
 * script must be added with AddScript before its Reached calls count, since Reached ignores any
 * key not yet added. Unreached and Figures read both sets, and a script counts as entered once it
 * has any reached line.
 */
#include "tools/halcyra-tool/ScriptCoverage.h"

#include <algorithm>

namespace halcyra {
namespace {

std::string_view Trimmed(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // Cuts blanks from both ends, e.g. "  ret\r": first is 2, last non-blank is 4, so substr(2, 3)
  // gives "ret"; an all-blank line gives an empty view.
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::string ScriptCoverage::KeyOf(std::string_view pathOrLabel) {
  // "scr\\open.scr", "scr/open.scr" and "scr.dat(open.scr)" all name open.scr.
  const std::size_t cut = pathOrLabel.find_last_of("\\/(");
  // Keeps what follows the last backslash, slash or '(' ("scr.dat(open.scr)" gives "open.scr)"),
  // or the whole text when there is none.
  std::string name(cut == std::string_view::npos ? pathOrLabel : pathOrLabel.substr(cut + 1));
  if (!name.empty() && name.back() == ')') name.pop_back();
  // Lowers ASCII A to Z only and leaves every other byte as it is, so a label and a game path that
  // differ only in letter case share a key.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return name;
}

bool ScriptCoverage::HoldsStatement(std::string_view line) {
  const std::string_view text = Trimmed(line);
  // Lines whose first non-blank character is ';' or '@' are passed over along with blank lines and
  // lone braces.
  if (text.empty() || text == "{" || text == "}") return false;
  return text.front() != ';' && text.front() != '@';
}

void ScriptCoverage::AddScript(const std::string& label, std::string_view text) {
  Script& script = scripts_[KeyOf(label)];
  if (!script.label.empty()) return;  // a loose script wins over its archive copy, as in play
  script.label = label;
  // Line numbers count from 1; the number > 1 test below passes over the marker line at the start
  // of every script.
  int number = 1;
  for (std::size_t start = 0; start < text.size(); ++number) {
    // A last line without '\n' gets npos, which min clamps to the text's size; start then passes
    // the size and ends the loop, and a final '\n' adds no empty line.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (number > 1 && HoldsStatement(text.substr(start, end - start))) script.statements.insert(number);
    start = end + 1;
  }
}

void ScriptCoverage::Reached(std::string_view gamePath, int line) {
  const auto script = scripts_.find(KeyOf(gamePath));
  if (script != scripts_.end()) script->second.reached.insert(line);
}

std::vector<ScriptCoverage::Place> ScriptCoverage::Unreached() const {
  std::vector<Place> places;
  for (const auto& [key, script] : scripts_) {
    // Scripts no route entered are left out entirely rather than listed line by line.
    if (script.reached.empty()) continue;
    for (const int line : script.statements) {
      if (!script.reached.contains(line)) places.push_back({script.label, line});
    }
  }
  return places;
}

std::vector<ScriptCoverage::Figure> ScriptCoverage::Figures() const {
  std::vector<Figure> figures;
  for (const auto& [key, script] : scripts_) {
    Figure figure{script.label, static_cast<int>(script.statements.size()), 0, !script.reached.empty()};
    for (const int line : script.statements) figure.reached += script.reached.contains(line) ? 1 : 0;
    figures.push_back(figure);
  }
  return figures;
}

}  // namespace halcyra
