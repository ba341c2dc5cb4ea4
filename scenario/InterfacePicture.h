// The pictures the engine's own interface shows (icon bar, key-wait icons, message window frames,
// choice bars). A game with partial art must still play: a missing one is reported once per run,
// naming the feature that wants it, and the feature goes on without it.
#pragma once

#include <string_view>

namespace halcyra {

class CDIBSprite;
class CScript;

// Loads the picture at a game path ("cg\\_iSave.psd") into sprite when it is there, loose or in
// the picture archive. Otherwise releases the sprite, reports "FEATURE: cg/FILE not found" in
// a warning box the first time this run misses that file, and returns false.
bool LoadInterfacePicture(CScript& script, CDIBSprite& sprite, std::string_view feature,
                          std::string_view path);

// The report of LoadInterfacePicture alone, for a caller that looked for the file itself.
void ReportMissingInterfacePicture(CScript& script, std::string_view feature,
                                   std::string_view path);

}  // namespace halcyra
