// Sprite-slot chores the player's full-screen loops share: hiding the scene under a screen and
// showing it again, emptying a screen's slots, and placing a button.
#pragma once

#include <string_view>
#include <vector>

namespace halcyra {

class CDIBSprite;
struct Engine;

// Hides slots first..last, remembering in shown which were shown.
void HideSlots(Engine& engine, int first, int last, std::vector<bool>& shown);
// Shows slots from first on as HideSlots found them.
void RestoreSlots(Engine& engine, int first, const std::vector<bool>& shown);
void ReleaseSlots(Engine& engine, int first, int last);
// Loads a button picture at (x, y), its animation stopped on cell 0.
void LoadButton(CDIBSprite& sprite, std::string_view name, int x, int y);

}  // namespace halcyra
