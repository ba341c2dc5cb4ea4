// Tells the player that a file of theirs (the settings, the read list) could not be written:
// a warning box naming the file and the reason. The game goes on; the file on disk stays as it
// was before the write.
#pragma once

#include <string>

namespace halcyra {

class Platform;

// caption: the game's own box caption (its title and version).
void ShowUnwrittenFile(Platform& platform, const std::string& caption, const std::string& hostPath,
                       const std::string& reason);

}  // namespace halcyra
