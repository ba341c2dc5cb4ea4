/*
 * Collects the unusable lines of one table file. Add counts every line, keeps the first
 * kNamedLines whole for the box, and writes any later line straight to the console. Report then
 * turns the count and the kept lines into a single error box shown through the script.
 */
#include "script/BadTableLines.h"

#include <algorithm>

#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "script/CScript.h"
#include "script/ScriptTexts.h"

namespace halcyra {

void BadTableLines::Add(int lineNumber, std::string_view line, TableFault fault) {
  ++count_;
  Line added{lineNumber, std::string(line), fault};
  // Lines after the first five are not kept; they go to the console at once.
  if (static_cast<int>(first_.size()) < kNamedLines) {
    first_.push_back(std::move(added));
  } else {
    WriteToStandardError(added);
  }
}

std::string BadTableLines::ShownPath() const {
  std::string shown = path_;
  // For example, "scr\\cgmode.txt" is shown as "scr/cgmode.txt".
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

std::string_view BadTableLines::FaultText(TableFault fault) {
  switch (fault) {
    case TableFault::kRange:
      return Tr(script_texts::kTableNumberOutOfRange);
    case TableFault::kDuplicate:
      return Tr(script_texts::kTableDuplicate);
    case TableFault::kTooMany:
      return Tr(script_texts::kTableTooMany);
    case TableFault::kUnknownName:
      return Tr(script_texts::kTableUnknownName);
    case TableFault::kUnknownPicture:
      return Tr(script_texts::kTablePictureMissing);
    case TableFault::kNone:
    // Both fall through to the text for a malformed line.
    case TableFault::kForm: break;
  }
  return Tr(script_texts::kTableLineForm);
}

std::string BadTableLines::Describe(const Line& line) {
  return std::to_string(line.number) + Tr(script_texts::kLineNumbered) + ": " +
         std::string(FaultText(line.fault)) + ": " +
         std::string(CutShiftJis(line.text, kNamedLineBytes));
}

void BadTableLines::WriteToStandardError(const Line& line) const {
  MessageBoxRequest box;
  box.caption = ShownPath();
  box.text = Describe(line);
  MessageBoxDialog::WriteToConsole(box);
}

void BadTableLines::Report() {
  if (count_ == 0) return;
  MessageBoxRequest box;
  box.caption = ShownPath();
  // For example, seven bad lines give the heading, then "7" followed by the skipped-lines text,
  // then one description line for each of the five kept lines.
  box.text = std::string(Tr(script_texts::kScriptErrorHeading)) + "\n" + std::to_string(count_) +
             Tr(script_texts::kLinesSkipped);
  for (const Line& line : first_) box.text += "\n" + Describe(line);
  box.icon = MessageBoxIcon::kError;
  script_.ShowErrorBox(box);
}

}  // namespace halcyra
