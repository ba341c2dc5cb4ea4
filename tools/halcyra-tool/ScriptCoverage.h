// Which statement lines of a game's scripts the routes reached. A line counts when it holds a
// statement: blank lines, comments, labels and lone braces are passed over, as is the marker
// line that starts every script.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

class ScriptCoverage {
 public:
  struct Place {
    std::string script;  // as a maker finds it: "scr/open.scr"
    int line = 0;
  };
  struct Figure {
    std::string script;
    int statements = 0;
    int reached = 0;
    bool entered = false;  // some route ran a statement of it
  };

  // A script's text (as the engine reads it) under the name a report gives it.
  void AddScript(const std::string& label, std::string_view text);
  // A statement ran at the line of the script at a game path ("scr\\open.scr").
  void Reached(std::string_view gamePath, int line);

  // The statement lines never reached in the scripts some route entered, in script order.
  std::vector<Place> Unreached() const;
  std::vector<Figure> Figures() const;

  // The key both a report's label and a game path reduce to: the file name, lower case.
  static std::string KeyOf(std::string_view pathOrLabel);

 private:
  struct Script {
    std::string label;
    std::set<int> statements;
    std::set<int> reached;
  };
  static bool HoldsStatement(std::string_view line);

  std::map<std::string, Script> scripts_;
};

}  // namespace halcyra
