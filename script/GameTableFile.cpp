#include "script/GameTableFile.h"

#include "resource/CFile.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptTexts.h"

namespace halcyra {
namespace {

constexpr char kBlanks[] = " \t";

std::string_view TrimLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
}

}  // namespace

std::string ReadGameTableFile(Engine& engine, std::string_view path) {
  std::string bytes;
  CFile file;
  if (file.Open(path, FileAccess::kRead)) {
    bytes.resize(file.GetSize());
    bytes.resize(file.Read(bytes.data(), bytes.size()));
  } else if (engine.scripts.Find(path)) {
    bytes.resize(engine.scripts.GetSize());
    bytes.resize(engine.scripts.Read(bytes.data(), bytes.size()));
  }
  return bytes;
}

void ForEachTableLine(std::string_view text, const TableLine& line) {
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view trimmed = TrimLineEnd(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    const std::size_t start = trimmed.find_first_not_of(kBlanks);
    if (start == std::string_view::npos || trimmed[start] == ';') continue;
    line(lineNumber, trimmed);
  }
}

void ReportBadTableLine(CScript& script, std::string_view path, int lineNumber, std::string_view line) {
  script.ScriptErrorAt(script_texts::kBadParameter, line, path, lineNumber, line);
}

}  // namespace halcyra
