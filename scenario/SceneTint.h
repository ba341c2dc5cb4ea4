// The scene tint: showing a background looks up its tint preset, and the standing sprites loaded
// afterwards take on the scene's colour adjustments.
#pragma once

#include <string_view>

namespace halcyra {

class CDIBSprite;
class CScript;
struct GameState;

// Sets the scene tint for a picture about to be shown on the background layer: the preset of a
// background named in the table, else (and always for an event picture) no tint. Reads the
// table first when it has not been read.
void LookUpTint(CScript& script, std::string_view name, bool isEventPicture);

// Changes a freshly loaded sprite's picture by the scene's hue-saturation-value adjustment and
// then its tint, each only when one of its three values is not 0.
void ApplyTint(CDIBSprite& sprite, const GameState& state);

}  // namespace halcyra
