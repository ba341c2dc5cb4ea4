// `set_effect` (position, mode): the particle effect of a scene layer. The setting is kept in the
// scenario state (flags F1022 for layers 0..4, F1023 for layers 5..8: the layer in the high four
// bits, the mode in the low four; 0 for none), so that loads and the backlog put it back
// (ReapplyParticles, scenario/KeyWait.h).
#pragma once

namespace halcyra {

class CScript;
struct Engine;

inline constexpr int kLastParticleMode = 15;  // the mode must fit the low four bits

// Records the setting and applies it to the layer's sprite (outside fast-forward mode); mode 0
// releases the sprite. The layer's recorded brightness and opacity become 255. A mode outside
// 0..kLastParticleMode is reported and changes nothing. False only when the sprite refused it.
bool SetParticleEffect(CScript& script, int position, int mode);

// Attaches `set_effect`.
void RegisterParticleStatements(CScript& script);

}  // namespace halcyra
