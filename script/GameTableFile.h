// The text tables a game keeps beside its scripts (tints, the extras' unlock tables) as the
// running script reads them: the loose file first, then the script archive. The lines a table
// cannot use are told through BadTableLines.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

struct Engine;

// The file's bytes ("scr\\tint.txt" and the like); empty when it is neither loose nor archived.
std::string ReadGameTableFile(Engine& engine, std::string_view path);

}  // namespace halcyra
