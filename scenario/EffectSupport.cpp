/*
 * Provides the helpers that effect statements share. It turns the effect speed setting into a
 * frame step and reports whether the skip (Ctrl) input is held. It polls each frame into go on,
 * stop or closing, and reads parameters as words or decimals. It also finds a layer's sprite from
 * a position and makes a full-screen picture of one colour.
 */
#include "scenario/EffectSupport.h"

#include <charconv>
#include <cstring>

#include "graphics/CDIB.h"
#include "graphics/SpriteTable.h"
#include "scenario/LayerModel.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/Expression.h"
#include "script/InputState.h"

namespace halcyra {

int TableStep(CScript& script) { return EffectStep(script.GetEngine().settings.effect.speed); }

bool IsCtrlHeld(CScript& script) { return script.GetEngine().input.IsHeld(kInputSkip); }

FrameStep PollEffect(CScript& script) {
  // A failed poll reports closing before any cancel check.
  if (!script.Poll()) return FrameStep::kClosing;
  return script.IsEffectCancelled() ? FrameStep::kStop : FrameStep::kGoOn;
}

FrameStep PollEffectWithoutClick(CScript& script) {
  if (!script.Poll()) return FrameStep::kClosing;
  const Engine& engine = script.GetEngine();
  // Unlike PollEffect, clicks do not cancel here: only held Ctrl, skip mode, or auto mode with the
  // effect-skip setting.
  const bool cancelled = IsCtrlHeld(script) || engine.skipMode ||
                         (engine.autoMode && engine.settings.skip.effect);
  return cancelled ? FrameStep::kStop : FrameStep::kGoOn;
}

std::string ReadWord(CScript& script) {
  char word[CScript::kParameterCapacity];
  script.ReadParameter(word);
  return word;
}

float ReadDecimal(CScript& script) {
  char text[CScript::kParameterCapacity];
  script.ReadParameter(text);
  const char* end = text + std::strlen(text);
  // Text with a '.' is a float only when the whole text parses, so "1.5" gives 1.5. "1.5x" and
  // text without a dot go to the expression evaluator, whose error value becomes 0.
  if (std::strchr(text, '.') != nullptr) {
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error == std::errc() && stop == end) return value;
  }
  const std::int32_t value = Evaluate(text, *script.GetEngine().state, script);
  return value == kExpressionError ? 0.0f : static_cast<float>(value);
}

CDIBSprite& LayerSprite(CScript& script, int position) {
  return script.GetEngine().sprites->At(SlotOfLayer(LayerOfPosition(position)));
}

bool FillScreenPicture(CDIBSprite& sprite, std::uint32_t colour) {
  if (!sprite.CreateBox(CDIB::kWidth, CDIB::kHeight, 1, true, false)) return false;
  // The alpha byte is forced to 0xFF, so 0x336699 fills as opaque 0xFF336699.
  return sprite.GetSurface()->Fill(0xFF000000u | colour, 0);
}

}  // namespace halcyra
