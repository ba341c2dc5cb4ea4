// How an update talks to the person running it: the progress line, the question asked while
// the game runs, and the failures. The window shows boxes; the command line writes to standard
// error. Texts are Shift-JIS bytes.
#pragma once

#include <string_view>

namespace halcyra::updater {

class UpdateReporter {
 public:
  virtual ~UpdateReporter() = default;
  // Shows the progress text now (before the slow step that follows).
  virtual void ShowProgress(std::string_view text) = 0;
  // Asks whether to try again (true) or give up (false).
  virtual bool AskRetry(std::string_view question) = 0;
  virtual void ReportError(std::string_view message) = 0;
};

}  // namespace halcyra::updater
