// Ranges of sprite slots as the full-screen loops use them: hidden while a screen shows and
// shown again as they were, or released.
#pragma once

#include <vector>

namespace halcyra {

struct Engine;

// Hides slots first..last, noting in shown which of them were shown.
void HideSlots(Engine& engine, int first, int last, std::vector<bool>& shown);
// Shows again the slots from first that shown notes.
void RestoreSlots(Engine& engine, int first, const std::vector<bool>& shown);
void ReleaseSlots(Engine& engine, int first, int last);

}  // namespace halcyra
