#include "scenario/ParticleEffect.h"

#include <string>

#include "scenario/LayerModel.h"
#include "script/CScript.h"
#include "script/Engine.h"

namespace halcyra {
namespace {

constexpr int kFirstLayerOfSecondFlag = 5;
constexpr int kMaximumBrightness = 255;

bool SetEffect(CScript& script) {
  script.ConsumeToken();
  const int position = script.EvaluateParameter();
  const int mode = script.EvaluateParameter();
  SetParticleEffect(script, position, mode);
  return true;
}

}  // namespace

bool SetParticleEffect(CScript& script, int position, int mode) {
  if (mode < 0 || mode > kLastParticleMode) {
    script.ParamError(std::to_string(mode));
    return true;
  }
  Engine& engine = script.GetEngine();
  GameState& state = *engine.state;
  const int layer = LayerOfPosition(position);
  const int flag = layer < kFirstLayerOfSecondFlag ? GameState::kParticleFlagA : GameState::kParticleFlagB;
  state.flags[flag] = static_cast<std::uint8_t>(mode != 0 ? (layer << 4) | mode : 0);
  // The extra lower layer has no record of its own in the state.
  if (layer < GameState::kLayerCount) {
    state.layerBrightness[layer] = kMaximumBrightness;
    state.layerOpacity[layer] = kMaximumBrightness;
  }
  if (engine.sprites == nullptr) return true;
  CDIBSprite& sprite = engine.sprites->At(SlotOfLayer(layer));
  // The player who turned the rain effect off sees no particles; the setting stays in the state.
  if (mode == 0 || !engine.settings.niji.rain1) {
    if (mode == 0 || sprite.GetParticleMode() != 0) sprite.Release();
    return true;
  }
  return script.IsFastForward() || sprite.SetParticles(mode);
}

void RegisterParticleStatements(CScript& script) { script.SetStatementHandler("set_effect", SetEffect); }

}  // namespace halcyra
