// The loose files of one folder of the game ("cg", "wav", "scr"), listed by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// The names (Shift-JIS, without the folder) of the files in the game-path folder whose names
// begin with prefix, ASCII letters compared without regard to case. Empty when the folder
// cannot be read.
std::vector<std::string> GameFilesBeginningWith(std::string_view gameFolder, std::string_view prefix);

}  // namespace halcyra
