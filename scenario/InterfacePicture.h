// The pictures the engine's own interface shows (icon bar, key-wait icons, message window frames,
// choice bars). A game with partial art must still play: a missing one is reported once per run,
// naming the feature that wants it, and the feature goes on without it.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// The features named in the reports, and the pictures they load that no statement names; the
// game checker looks for the same files.
inline constexpr char kKeyWaitIconFeature[] = "key-wait icon";
inline constexpr char kLineWaitIcon[] = "cg\\_Ret.psd";
inline constexpr char kPageWaitIcon[] = "cg\\_RetPage.psd";
inline constexpr char kAutoModeIcon[] = "cg\\_RetAuto.psd";
inline constexpr char kSkipModeIcon[] = "cg\\_RetSkip.psd";
inline constexpr char kIconBarFeature[] = "icon bar";
inline constexpr char kMessageFrameFeature[] = "message window frame";
inline constexpr char kNameFrameFeature[] = "name window frame";
inline constexpr char kChoiceBarFeature[] = "choice bar";
inline constexpr char kChoiceHighlightFeature[] = "choice highlight";

// The frame drawn over a window picture ("_Window" -> "cg\\_Window_F.psd").
std::string WindowFramePath(std::string_view picture);
// The highlight of a choice bar picture ("_Sel" -> "cg\\_Sel_S.psd").
std::string ChoiceHighlightPath(std::string_view picture);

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
