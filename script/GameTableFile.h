// The text tables a game keeps beside its scripts (tints, the extras' unlock tables) as the
// running script reads them: the loose file first, then the script archive, and a line a table
// cannot use reported with its file and number.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

class CScript;
struct Engine;

// The file's bytes ("scr\\tint.txt" and the like); empty when it is neither loose nor archived.
std::string ReadGameTableFile(Engine& engine, std::string_view path);

// Reports a line a table cannot use ("パラメータが不正" with the file and line) and goes on.
void ReportBadTableLine(CScript& script, std::string_view path, int lineNumber, std::string_view line);

}  // namespace halcyra
