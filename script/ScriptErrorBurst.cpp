/*
 * Lets the first kShownOfAKind boxes of each message through and holds the rest, which End sums
 * into one box per message.
 */
#include "script/ScriptErrorBurst.h"

#include <algorithm>

#include "platform/dialogs/MessageBoxDialog.h"
#include "script/ScriptTexts.h"

namespace halcyra {

bool ScriptErrorBurst::Admit(const MessageBoxRequest& box, std::string_view message, int line) {
  // Matched by exact message text; an unseen message appends a new kind.
  auto kind = std::find_if(kinds_.begin(), kinds_.end(),
                           [&](const Kind& known) { return known.message == message; });
  if (kind == kinds_.end()) {
    kinds_.emplace_back();
    kinds_.back().message = message;
    kind = kinds_.end() - 1;
  }
  if (kind->shown < kShownOfAKind) {
    ++kind->shown;
    return true;
  }
  ++kind->held;
  // With kNamedLines at 5, a kind that holds 7 errors records the lines of the first 5 only, while
  // held still reaches 7.
  if (static_cast<int>(kind->heldLines.size()) < kNamedLines) kind->heldLines.push_back(line);
  MessageBoxDialog::WriteToConsole(box);
  return false;
}

std::vector<MessageBoxRequest> ScriptErrorBurst::End(std::string_view scriptName) {
  std::vector<MessageBoxRequest> boxes;
  for (const Kind& kind : kinds_) {
    if (kind.held == 0) continue;
    MessageBoxRequest box;
    box.caption = std::string(scriptName);
    box.text = std::string(Tr(script_texts::kScriptErrorHeading)) + "\n" + kind.message + "\n" +
               std::to_string(kind.held) + Tr(script_texts::kLinesSkipped) + "\n";
    for (std::size_t i = 0; i < kind.heldLines.size(); ++i) {
      box.text += (i == 0 ? "" : ", ") + std::to_string(kind.heldLines[i]) +
                  Tr(script_texts::kLineNumbered);
    }
    // When more are held than named, as 7 against 5, the list ends with an ellipsis.
    if (kind.held > static_cast<int>(kind.heldLines.size())) box.text += ", ...";
    box.icon = MessageBoxIcon::kError;
    boxes.push_back(std::move(box));
  }
  // Clearing resets every kind's shown count, so the next burst again shows three boxes per
  // message.
  kinds_.clear();
  return boxes;
}

}  // namespace halcyra
