#include "script/GameTableFile.h"

#include "resource/TableText.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptTexts.h"

namespace halcyra {

std::string ReadGameTableFile(Engine& engine, std::string_view path) {
  std::string bytes;
  ReadTableText(engine.scripts, path, bytes);
  return bytes;
}

void ReportBadTableLine(CScript& script, std::string_view path, int lineNumber, std::string_view line) {
  script.ScriptErrorAt(script_texts::kBadParameter, line, path, lineNumber, line);
}

}  // namespace halcyra
