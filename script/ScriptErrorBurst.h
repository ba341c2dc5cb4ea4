// Script errors of one kind met in a burst: within one script, between two frames the game
// presents. The first few of a kind are shown as boxes; the rest are written to standard error
// only and counted, and when the burst ends one box says how many more lines of the script gave
// that error and names the first of them, as the table files' boxes do. A script of 2000 defines
// past the table's room costs the player four boxes, not a thousand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace halcyra {

class ScriptErrorBurst {
 public:
  static constexpr int kShownOfAKind = 3;
  static constexpr int kNamedLines = 5;  // of the held lines, named in the counting box

  // Whether the box of an error (its message, met at line) is shown now; false when it is held
  // and counted, and then written to standard error.
  bool Admit(const MessageBoxRequest& box, std::string_view message, int line);
  // Ends the burst: one box a kind that held errors, counting them, captioned with the script's
  // name (Shift-JIS). None when nothing was held.
  std::vector<MessageBoxRequest> End(std::string_view scriptName);

 private:
  struct Kind {
    std::string message;
    int shown = 0;
    int held = 0;
    std::vector<int> heldLines;  // the first kNamedLines
  };

  std::vector<Kind> kinds_;
};

}  // namespace halcyra
