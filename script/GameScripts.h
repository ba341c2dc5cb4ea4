// The scripts of a game as the interpreter reads them: the loose "scr/*.scr" files and the
// members of the script archive and of its patch, each once, named by the game path the engine
// loads it by ("scr\\open.scr") and converted to the reader's form (marker byte first).
#pragma once

#include <string>
#include <vector>

namespace halcyra {

class CArcFile;

struct GameScript {
  std::string path;
  std::string text;
};

// Loose scripts first (in folder order), then the archive's members that no loose file of the
// same name hides, then the patch's own new members. A member is read as the engine reads it:
// the patch's copy when the patch has one. Scripts that cannot be read are left out.
std::vector<GameScript> GameScripts(CArcFile& archive);

}  // namespace halcyra
