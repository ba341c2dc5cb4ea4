// The interface pictures that the features a game's scripts use load by names of their own (the
// key-wait icons, the icon bar, window frames, choice highlights): each one missing is reported
// once a game, at the first statement that would load it, as the game reports it when it plays.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/ScriptLint.h"

namespace halcyra {

class InterfacePictureCheck {
 public:
  // Whether the game holds the picture at a game path ("cg\\_Ret.psd"), loose or archived.
  using PictureExists = std::function<bool(const std::string& gamePath)>;

  explicit InterfacePictureCheck(PictureExists exists) : exists_(std::move(exists)) {}

  // Learns the choice bar picture that a window_sel anywhere in the game names, for the scripts
  // that show choices without naming one themselves. Call it for every statement first.
  void Learn(const LintStatement& statement);
  // A new script: the choice bar named so far belongs to the script before.
  void StartScript() { choicePicture_.clear(); }
  // The missing pictures the statement's feature loads that were not reported before.
  std::vector<LintFinding> Check(const LintStatement& statement);

 private:
  void Window(const LintStatement& statement, std::vector<LintFinding>& found);
  void Choices(int line, std::vector<LintFinding>& found);
  void KeyWait(int line, const char* icon, std::vector<LintFinding>& found);
  void IconBar(int line, std::vector<LintFinding>& found);
  void Need(int line, std::string_view feature, const std::string& path,
            std::vector<LintFinding>& found);

  PictureExists exists_;
  std::string gameChoicePicture_;
  std::string choicePicture_;
  std::set<std::string> reported_;
};

}  // namespace halcyra
