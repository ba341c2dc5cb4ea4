/*
 * Tells a script fault box by its text: it must open with the translated error heading and a
 * newline, but not go on with the translated ran-to-the-end report and a space.
 */
#include "tools/halcyra-tool/ScriptFaultBox.h"

#include <string>

#include "platform/text/EngineLanguage.h"
#include "script/ScriptTexts.h"

namespace halcyra {

bool IsScriptFault(const MessageBoxRequest& box) {
  const std::string heading = std::string(Tr(script_texts::kScriptErrorHeading)) + "\n";
  const std::string end = heading + Tr(script_texts::kRanToTheEnd) + " ";
  return box.text.rfind(heading, 0) == 0 && box.text.rfind(end, 0) != 0;
}

}  // namespace halcyra
