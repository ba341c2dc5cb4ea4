#include "tools/halcyra-tool/InterfacePictureCheck.h"

#include "scenario/IconBar.h"
#include "scenario/InterfacePicture.h"
#include "script/CScript.h"

namespace halcyra {
namespace {

constexpr std::size_t kWindowNumber = 0;
constexpr std::size_t kWindowPicture = 9;
constexpr std::size_t kChoicePicture = 11;

// A picture the checker can name: NULL is none, "&F10" is written into the flags while the game
// runs.
bool IsNamedPicture(std::string_view picture) {
  return !picture.empty() && picture != "NULL" && picture[0] != '&';
}

}  // namespace

void InterfacePictureCheck::Learn(const LintStatement& statement) {
  if (statement.word == "window_sel" && gameChoicePicture_.empty()) {
    gameChoicePicture_ = statement.arguments[kChoicePicture];
  }
}

std::vector<LintFinding> InterfacePictureCheck::Check(const LintStatement& statement) {
  std::vector<LintFinding> found;
  const std::string_view word = statement.word;
  if (word == "window") {
    Window(statement, found);
  } else if (word == "window_sel") {
    choicePicture_ = statement.arguments[kChoicePicture];
  } else if (word == "select" || word == "select2") {
    Choices(statement.line, found);
  } else if (word == "ret" || word == "ret_noskip") {
    KeyWait(statement.line, kPageWaitIcon, found);
  } else if (word == "key") {
    KeyWait(statement.line, kLineWaitIcon, found);
  }
  return found;
}

// Window 0 (and 3, page mode's) is the message window, window 2 the name window; each picture
// has its frame over it.
void InterfacePictureCheck::Window(const LintStatement& statement,
                                   std::vector<LintFinding>& found) {
  const std::string& number = statement.arguments[kWindowNumber];
  const std::string& picture = statement.arguments[kWindowPicture];
  if (!IsNamedPicture(picture)) return;
  if (number == "0" || number == "3") {
    Need(statement.line, kMessageFrameFeature, WindowFramePath(picture), found);
  } else if (number == "2") {
    Need(statement.line, kNameFrameFeature, WindowFramePath(picture), found);
  }
}

// The bar itself is named by window_sel, which checks it; its highlight is not.
void InterfacePictureCheck::Choices(int line, std::vector<LintFinding>& found) {
  const std::string& picture = choicePicture_.empty() ? gameChoicePicture_ : choicePicture_;
  if (picture.empty()) {
    if (reported_.emplace("window_sel").second) {
      found.push_back({line, std::string(kChoiceBarFeature) +
                                 ": no window_sel in the game names the choice bar picture",
                       ""});
    }
  } else if (IsNamedPicture(picture)) {
    Need(line, kChoiceHighlightFeature, ChoiceHighlightPath(picture), found);
  }
  IconBar(line, found);
}

// The player may turn auto or skip mode on at any wait, which shows those modes' icons.
void InterfacePictureCheck::KeyWait(int line, const char* icon,
                                    std::vector<LintFinding>& found) {
  for (const char* path : {icon, kAutoModeIcon, kSkipModeIcon}) {
    Need(line, kKeyWaitIconFeature, path, found);
  }
  IconBar(line, found);
}

void InterfacePictureCheck::IconBar(int line, std::vector<LintFinding>& found) {
  for (const std::string& path : ScenarioIconPictures()) Need(line, kIconBarFeature, path, found);
}

void InterfacePictureCheck::Need(int line, std::string_view feature, const std::string& path,
                                 std::vector<LintFinding>& found) {
  if (exists_(path) || !reported_.emplace(path).second) return;
  found.push_back({line, std::string(feature) + ": " + CScript::LooseFileLabel(path) + " not found",
                   ""});
}

}  // namespace halcyra
