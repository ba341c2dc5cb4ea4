#include "tools/halcyra-tool/ScriptFaultBox.h"

#include <string>

#include "script/ScriptTexts.h"

namespace halcyra {

bool IsScriptFault(const MessageBoxRequest& box) {
  const std::string heading = std::string(script_texts::kScriptErrorHeading) + "\n";
  const std::string end = heading + script_texts::kRanToTheEnd + " ";
  return box.text.rfind(heading, 0) == 0 && box.text.rfind(end, 0) != 0;
}

}  // namespace halcyra
