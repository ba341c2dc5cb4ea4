/*
 * Sprite-slot helpers that work on inclusive index ranges through engine.sprites. HideSlots
 * records each slot's visibility, which RestoreSlots replays from the same first slot, so the two
 * must be called with equal first values.
 */
#include "system/ScreenSlots.h"

#include "graphics/CDIBSprite.h"
#include "script/Engine.h"

namespace halcyra {

void HideSlots(Engine& engine, int first, int last, std::vector<bool>& shown) {
  // The vector is resized to the range, for example 230 entries for slots 0..229, and RestoreSlots
  // restores exactly that many slots.
  shown.assign(static_cast<std::size_t>(last - first + 1), false);
  for (int slot = first; slot <= last; ++slot) {
    CDIBSprite& sprite = engine.sprites->At(slot);
    shown[static_cast<std::size_t>(slot - first)] = sprite.IsShown();
    sprite.Show(false);
  }
}

void RestoreSlots(Engine& engine, int first, const std::vector<bool>& shown) {
  for (std::size_t i = 0; i < shown.size(); ++i) engine.sprites->At(first + static_cast<int>(i)).Show(shown[i]);
}

void ReleaseSlots(Engine& engine, int first, int last) {
  for (int slot = first; slot <= last; ++slot) engine.sprites->At(slot).Release();
}

void LoadButton(CDIBSprite& sprite, std::string_view name, int x, int y) {
  sprite.Load(name);
  sprite.SetPosition(x, y);
  sprite.SetAnimating(true);
  // Animation is turned on and then set to cell 0, so the button shows its first cell.
  sprite.SetFrame(0);
}

}  // namespace halcyra
