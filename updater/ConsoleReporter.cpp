/*
 * Writes every message, given in Shift-JIS, to the borrowed stream as one UTF-8 line beginning
 * "updater: ".
 */
#include "updater/ConsoleReporter.h"

#include <string>

#include "platform/text/ShiftJis.h"

namespace halcyra::updater {

void ConsoleReporter::WriteLine(std::string_view shiftJis) {
  const std::string line = "updater: " + ShiftJisToUtf8(shiftJis) + "\n";
  std::fputs(line.c_str(), out_);
}

void ConsoleReporter::ShowProgress(std::string_view text) { WriteLine(text); }

bool ConsoleReporter::AskRetry(std::string_view question) {
  WriteLine(question);
  // The question is printed, then answered no, so the wait ends as cancelled.
  return false;
}

void ConsoleReporter::ReportError(std::string_view message) { WriteLine(message); }

}  // namespace halcyra::updater
