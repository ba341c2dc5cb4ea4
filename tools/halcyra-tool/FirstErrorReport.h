// Keeps the first fault a picture reader reports, in UTF-8 words, as the reason a tool gives
// for a picture it cannot use; the later reports of the same load follow from the first.
#pragma once

#include <string>
#include <string_view>

#include "graphics/ErrorReporter.h"

namespace halcyra {

class FirstErrorReport : public ErrorReporter {
 public:
  void SystemError(std::string_view source, int number, std::string_view message,
                   std::string_view detail) override;
  void ErrorBox(std::string_view caption, std::string_view box) override;

  std::string text;  // empty until the first report
};

}  // namespace halcyra
