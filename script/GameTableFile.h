// The text tables a game keeps beside its scripts (tints, the extras' unlock tables): read from
// the loose file first, then from the script archive, and walked line by line with the same
// rules everywhere: line ends and trailing blanks trimmed, blank lines and lines starting with
// ";" passed over, lines numbered from 1 so that a fault can name its line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace halcyra {

class CScript;
struct Engine;

// Told the number (from 1) and the trimmed text of each line that holds an entry.
using TableLine = std::function<void(int lineNumber, std::string_view line)>;

// The file's bytes ("scr\\tint.txt" and the like); empty when it is neither loose nor archived.
std::string ReadGameTableFile(Engine& engine, std::string_view path);

// Calls line for every line of text that is neither blank nor a comment.
void ForEachTableLine(std::string_view text, const TableLine& line);

// Reports a line a table cannot use ("パラメータが不正" with the file and line) and goes on.
void ReportBadTableLine(CScript& script, std::string_view path, int lineNumber, std::string_view line);

}  // namespace halcyra
