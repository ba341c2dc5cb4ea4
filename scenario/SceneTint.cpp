/*
 * Sets and applies the scene tint. LookUpTint reads the tint table on first use and copies a
 * preset, or the default Tint, into the game state's RGB flags. ApplyTint later reads those flags,
 * together with the HSV flags, to recolour a sprite.
 */
#include "scenario/SceneTint.h"

#include <cstring>
#include <string>

#include "graphics/CDIBSprite.h"
#include "script/BadTableLines.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/GameState.h"
#include "script/GameTableFile.h"
#include "script/TintTable.h"

namespace halcyra {

void LookUpTint(CScript& script, std::string_view name, bool isEventPicture) {
  Engine& engine = script.GetEngine();
  TintTable& table = engine.tints;
  if (!table.IsRead()) {
    BadTableLines badLines(script, TintTable::kPath);
    table.Parse(ReadGameTableFile(engine, TintTable::kPath), badLines.Collector());
    badLines.Report();
  }
  // An event picture skips the lookup, and a negative Find result also takes the default Tint.
  const int preset = isEventPicture ? -1 : table.Find(name);
  const TintTable::Tint tint = preset < 0 ? TintTable::Tint{} : table.Preset(preset);
  std::memcpy(&engine.state->flags[GameState::kRgbFlag], tint.data(), tint.size());
}

void ApplyTint(CDIBSprite& sprite, const GameState& state) {
  const int hue = state.SignedFlag(GameState::kHsvFlag);
  const int saturation = state.SignedFlag(GameState::kHsvFlag + 1);
  const int value = state.SignedFlag(GameState::kHsvFlag + 2);
  // The hue flag is doubled, so a hue flag of 10 asks AdjustHsv for 20.
  if (hue != 0 || saturation != 0 || value != 0) sprite.AdjustHsv(2 * hue, saturation, value);
  const int red = state.SignedFlag(GameState::kRgbFlag);
  const int green = state.SignedFlag(GameState::kRgbFlag + 1);
  const int blue = state.SignedFlag(GameState::kRgbFlag + 2);
  if (red != 0 || green != 0 || blue != 0) sprite.MultiplyColour(red, green, blue);
}

}  // namespace halcyra
