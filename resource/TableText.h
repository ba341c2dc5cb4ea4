// Reading the game's small text tables (the cast, the background tints, the option screen's
// layout): Shift-JIS files of one record a line, found loose in the game folder first and in an
// archive otherwise. Records are words separated by blanks or tabs; a word starting with ';'
// begins a comment that runs to the end of the line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

class CArcFile;

// The bytes of path, loose (game path) or the archive's member of that name; false when it is in
// neither.
bool ReadTableText(CArcFile& archive, std::string_view path, std::string& text);

// Calls visit with every line of text and its number from 1, the line ending ("\n" or "\r\n")
// and trailing blanks taken off; stops after the first call that returns false.
void ForEachTableLine(std::string_view text, const std::function<bool(int number, std::string_view line)>& visit);

// The words of a line, up to its comment.
std::vector<std::string_view> TableWords(std::string_view line);

// A whole word read as a decimal number within low..high.
bool ReadTableNumber(std::string_view word, int low, int high, int& value);

}  // namespace halcyra
