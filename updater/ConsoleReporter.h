// The updater run from the command line ("updater --install DIR"): progress and failures are
// written to standard error in UTF-8, and the question asked while the game runs is answered
// with cancel, since nobody is there to close the game.
#pragma once

#include <cstdio>

#include "updater/UpdateReporter.h"

namespace halcyra::updater {

class ConsoleReporter : public UpdateReporter {
 public:
  // out is borrowed (standard error in the program).
  explicit ConsoleReporter(std::FILE* out) : out_(out) {}

  void ShowProgress(std::string_view text) override;
  bool AskRetry(std::string_view question) override;
  void ReportError(std::string_view message) override;
  // The line the window shows in its box once the update is done.
  void ReportSuccess(std::string_view message) { WriteLine(message); }

 private:
  void WriteLine(std::string_view shiftJis);

  std::FILE* out_;
};

}  // namespace halcyra::updater
