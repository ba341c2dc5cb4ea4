// Where a game's game.ini is read from: the UTF-8 file in the game folder or, when there is none,
// the member game.ini of the script archive.
#pragma once

#include <string>

namespace halcyra {

class CArcFile;

// The bytes of the loose game.ini in hostFolder; false when there is none.
bool ReadLooseGameIni(const std::string& hostFolder, std::string& contents);
// The bytes of the archive's member game.ini; false when it has none.
bool ReadGameIniMember(CArcFile& scripts, std::string& contents);

}  // namespace halcyra
