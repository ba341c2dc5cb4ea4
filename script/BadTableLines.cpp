#include "script/BadTableLines.h"


#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "resource/CArcFile.h"
#include "script/CScript.h"
#include "script/ScriptTexts.h"

namespace halcyra {

void BadTableLines::Add(int lineNumber, std::string_view line) {
  ++count_;
  if (static_cast<int>(first_.size()) < kNamedLines) {
    first_.emplace_back(lineNumber, std::string(line));
  } else {
    WriteToStandardError(lineNumber, line);
  }
}

void BadTableLines::WriteToStandardError(int lineNumber, std::string_view line) const {
  MessageBoxRequest box;
  box.caption = std::string(CArcFile::MemberName(path_)) + " (" + std::to_string(lineNumber) + ")";
  box.text = line;
  MessageBoxDialog::WriteToConsole(box);
}

void BadTableLines::Report() {
  if (count_ <= kFewLines) {
    for (const auto& [lineNumber, line] : first_) {
      script_.ScriptErrorAt(script_texts::kBadParameter, line, path_, lineNumber, line);
    }
    return;
  }
  MessageBoxRequest box;
  box.caption = std::string(CArcFile::MemberName(path_));
  box.text = std::string(script_texts::kScriptErrorHeading) + "\n" + script_texts::kBadParameter +
             " " + std::to_string(count_) + script_texts::kLinesSkipped;
  for (const auto& [lineNumber, line] : first_) {
    WriteToStandardError(lineNumber, line);
    box.text += "\n" + std::to_string(lineNumber) + script_texts::kLineNumbered + ": " +
                std::string(CutShiftJis(line, kNamedLineBytes));
  }
  box.icon = MessageBoxIcon::kError;
  script_.ShowErrorBox(box);
}

}  // namespace halcyra
