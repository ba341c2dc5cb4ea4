/*
 * Script statement handlers that position, move, fade, animate and wait on layer sprites; they are
 * registered by keyword from the kMotionStatements table. Each handler consumes its token and
 * reads its parameters in a fixed order. It writes the layer's GameState record first, when the
 * layer has one, and then the sprite, so the saved state is right even in fast-forward mode, where
 * most handlers skip the frame-by-frame animation and jump to the end. Foreground moves loop on
 * Poll and Present until they reach the target, are cancelled or the program closes. move_xyset
 * instead hands a velocity and level steps to the sprite; move_xywait later waits for them, and
 * FinishMoves snaps every pending non-wrapping move to its end.
 */
#include "scenario/LayerMotion.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/SpriteTable.h"
#include "scenario/LayerModel.h"
#include "scenario/LayerTransitions.h"
#include "scenario/SceneTint.h"
#include "scenario/SoundCommands.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/Expression.h"

namespace halcyra {
namespace {

constexpr int kFullLevel = 255;
// Starting x of a scrolling picture; spx_ places the sprite here and stores the same x in its
// record.
constexpr int kScrollX = -100;
// One pixel in the 16.16 fixed-point positions and velocities.
constexpr std::int64_t kFixedOne = 65536;
// Bounds for the sp_loop interval: an interval of 0 becomes 1 and 200 becomes 127.
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 127;
constexpr char kLoop[] = "LOOP";
constexpr char kNoLoop[] = "NOLOOP";
constexpr char kLoopNone[] = "LOOP_NONE";
constexpr char kLoopStop[] = "LOOP_STOP";

// The layer a statement names: its sprite slot and its record (kNoRecord for layer 8).
struct Layer {
  int slot = 0;
  int record = kNoRecord;
};

// Reads one position parameter and maps it to a slot and that slot's record, so every handler
// names layers the same way.
Layer ReadLayer(CScript& script) {
  const int slot = SlotOfLayer(LayerOfPosition(script.EvaluateParameter()));
  return {slot, RecordOfSlot(slot)};
}

CDIBSprite& SpriteOf(CScript& script, const Layer& layer) {
  return script.GetEngine().sprites->At(layer.slot);
}

GameState& State(CScript& script) { return *script.GetEngine().state; }

// Reads one raw word into a buffer of the interpreter's parameter capacity; the string copy stops
// at the first NUL.
std::string ReadWord(CScript& script) {
  char parameter[CScript::kParameterCapacity] = "";
  script.ReadParameter(parameter);
  return parameter;
}

// A decimal number of pixels per frame ("-1.5") as 16.16 fixed point, truncated.
std::int32_t ReadFixed(CScript& script) {
  const std::string text = ReadWord(script);
  const bool negative = text.starts_with('-');
  // The sign is stripped before DecimalSeconds and put back afterwards, so "-1.5" converts "1.5"
  // to 98304 and returns -98304. The magnitude is held at INT32_MAX first, so the negated value
  // still fits in 32 bits.
  const std::int64_t magnitude =
      DecimalSeconds(std::string_view(text).substr(negative ? 1 : 0), kFixedOne);
  const std::int64_t value = std::min<std::int64_t>(magnitude, INT32_MAX);
  return static_cast<std::int32_t>(negative ? -value : value);
}

// The per-frame velocity from a pixel position to a target in frames (at least 1).
std::int32_t VelocityTo(int from, int to, int frames) {
  // Example: moving from 0 to 100 over 4 frames gives 100 * 65536 / 4 = 1638400, which is 25
  // pixels a frame. A frame count of 0 or less divides by 1, and the 64-bit quotient is clamped
  // back into 32 bits.
  const std::int64_t velocity = (std::int64_t{to} - from) * kFixedOne / std::max(1, frames);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(velocity, INT32_MIN, INT32_MAX));
}

// spx_ reads a name, a position, two fixed-point velocities and LOOP or NOLOOP, in that order.
bool ScrollingPicture(CScript& script) {
  script.ConsumeToken();
  std::string name = ReadWord(script);
  const int layer = LayerOfPosition(script.EvaluateParameter());
  const std::int32_t velocityX = ReadFixed(script);
  const std::int32_t velocityY = ReadFixed(script);
  const std::string mode = ReadWord(script);
  // Only the background layer looks up a tint, and it uses the name as written, before ExpandName
  // changes it.
  if (layer == kBackgroundLayer) LookUpTint(script, name, false);
  script.ExpandName(name);
  MarkPictureSeen(script, name);
  // The mode is checked only after the picture is marked seen, so an unknown mode still leaves
  // that mark; the handler then returns whatever ParamError gives.
  if (mode != kLoop && mode != kNoLoop) return script.ParamError(mode);
  const bool wrap = mode == kLoop;
  const int slot = SlotOfLayer(layer);
  const int record = RecordOfSlot(slot);
  // The record is written before the fast-forward check, so skipped scenes still leave the
  // scrolling state to restore.
  if (record != kNoRecord) {
    GameState& state = State(script);
    GameState::CopyName(state.layerPicture[record], name);
    state.layerX[record] = kScrollX;
    state.layerY[record] = 0;
    state.layerBrightness[record] = kFullLevel;
    state.layerOpacity[record] = kFullLevel;
    state.layerWrap[record] = wrap ? 1 : 0;
    state.layerVelocityX[record] = velocityX;
    state.layerVelocityY[record] = velocityY;
  }
  if (script.IsFastForward()) return true;
  if (!ShowPicture(script, slot, name, kFadeSet, kScrollX, 0, velocityX, velocityY, wrap)) {
    return false;
  }
  // StartScrolling runs after ShowPicture, so the far targets are worked out from the position
  // ShowPicture gave the sprite.
  StartScrolling(script.GetEngine().sprites->At(slot), velocityX, velocityY, wrap);
  return true;
}

bool Exchange(CScript& script) {
  script.ConsumeToken();
  const Layer first = ReadLayer(script);
  const Layer second = ReadLayer(script);
  // Only the sprites trade places; the two layers' records stay as they were.
  script.GetEngine().sprites->Swap(first.slot, second.slot);
  return true;
}

bool AnimationLoop(CScript& script) {
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  const int interval = script.EvaluateParameter();
  const std::string mode = ReadWord(script);
  CDIBSprite& sprite = SpriteOf(script, layer);
  // LOOP lets the animation repeat and LOOP_NONE holds the last frame. Any other word is reported,
  // and the interval is applied anyway.
  if (mode == kLoop) {
    sprite.SetHoldLast(false);
  } else if (mode == kLoopNone) {
    sprite.SetHoldLast(true);
  } else if (mode == kLoopStop) {
    sprite.SetAnimating(true);
  } else {
    script.ParamError(mode);
  }
  sprite.SetInterval(std::clamp(interval, kMinInterval, kMaxInterval));
  return true;
}

bool AnimationWait(CScript& script) {
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  if (script.IsFastForward()) return true;
  const CDIBSprite& sprite = SpriteOf(script, layer);
  // The empty body is intended: each pass waits one step and stops on WaitStep returning true, a
  // cancel, or the sprite's last frame.
  while (!script.WaitStep(true, true) && !script.IsEffectCancelled() && !sprite.IsLastFrame()) {
  }
  return true;
}

bool Position(CScript& script) {
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  const int x = script.EvaluateParameter();
  const int y = script.EvaluateParameter();
  if (layer.record != kNoRecord) {
    State(script).layerX[layer.record] = x;
    State(script).layerY[layer.record] = y;
  }
  SpriteOf(script, layer).SetPosition(x, y);
  return true;
}

// Letterbox bars in units of 8 rows; values outside a byte are held at its ends.
bool Mask(CScript& script) {
  script.ConsumeToken();
  // Integer division truncates toward zero, so with the 8-row unit a value of 20 gives 2 and -5
  // gives 0.
  const int top = script.EvaluateParameter() / CDIB::kMaskRowUnit;
  const int bottom = script.EvaluateParameter() / CDIB::kMaskRowUnit;
  GameState& state = State(script);
  state.flags[GameState::kTopMaskFlag] = static_cast<std::uint8_t>(std::clamp(top, 0, 255));
  state.flags[GameState::kBottomMaskFlag] = static_cast<std::uint8_t>(std::clamp(bottom, 0, 255));
  return true;
}

// move_yposi reads a layer, a target y and a signed pixel step. The record is not updated, and a
// step of 0 or fast-forward places the sprite at once.
bool MoveVertically(CScript& script) {
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  const int target = script.EvaluateParameter();
  const int step = script.EvaluateParameter();
  CDIBSprite& sprite = SpriteOf(script, layer);
  const int x = sprite.GetX();
  if (!script.IsFastForward() && step != 0) {
    int y = sprite.GetY();
    // The loop stops before drawing a step that meets or passes the target. From y 0 to 10 by 4 it
    // draws 4 and 8; 12 then breaks the loop, and the final SetPosition puts the sprite at 10.
    for (;;) {
      // When Poll fails the handler returns at once and leaves the sprite where the last frame put
      // it.
      if (!script.Poll()) return true;
      if (script.IsEffectCancelled()) break;
      y += step;
      if (step > 0 ? y >= target : y <= target) break;
      sprite.SetPosition(x, y);
      script.Present();
    }
  }
  sprite.SetPosition(x, target);
  if (!script.IsFastForward()) script.Present();
  return true;
}

// move_xyposi reads a layer, a target x and y and a frame count; it blocks until the move ends.
bool MoveTo(CScript& script) {
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  const int targetX = script.EvaluateParameter();
  const int targetY = script.EvaluateParameter();
  const int frames = script.EvaluateParameter();
  if (layer.record != kNoRecord) {
    State(script).layerX[layer.record] = targetX;
    State(script).layerY[layer.record] = targetY;
  }
  CDIBSprite& sprite = SpriteOf(script, layer);
  if (script.IsFastForward()) {
    sprite.SetPosition(targetX, targetY);
    return true;
  }
  const std::int64_t velocityX = VelocityTo(sprite.GetX(), targetX, frames);
  const std::int64_t velocityY = VelocityTo(sprite.GetY(), targetY, frames);
  // Positions are kept in 16.16 so fractional velocities accumulate. The shift by 16 floors them
  // back to pixels, negative ones included.
  std::int64_t x = std::int64_t{sprite.GetX()} * kFixedOne;
  std::int64_t y = std::int64_t{sprite.GetY()} * kFixedOne;
  // A zero velocity never counts as reached, so an axis that does not move cannot end the loop.
  auto reached = [](std::int64_t velocity, std::int64_t at, int target) {
    const std::int64_t goal = std::int64_t{target} * kFixedOne;
    return velocity != 0 && (velocity > 0 ? at >= goal : at <= goal);
  };
  // When both velocities are zero the sprite is already at the target and the loop is skipped.
  // Otherwise the loop ends as soon as either moving axis reaches its goal; x is checked before y
  // is advanced.
  while (velocityX != 0 || velocityY != 0) {
    if (!script.Poll()) return true;
    if (script.IsEffectCancelled()) break;
    x += velocityX;
    if (reached(velocityX, x, targetX)) break;
    y += velocityY;
    if (reached(velocityY, y, targetY)) break;
    sprite.SetPosition(static_cast<int>(x >> 16), static_cast<int>(y >> 16));
    script.Present();
  }
  sprite.SetPosition(targetX, targetY);
  script.Present();
  return true;
}

// The level a started fade ends at: 255 rising, 0 falling, unchanged without a speed.
int FinalLevel(int speed, int current) { return speed > 0 ? kFullLevel : speed < 0 ? 0 : current; }

// move_xyset reads a layer, a target, a frame count and signed brightness and opacity speeds. It
// starts the motion and returns without waiting.
bool StartMove(CScript& script) {
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  const int targetX = script.EvaluateParameter();
  const int targetY = script.EvaluateParameter();
  const int frames = script.EvaluateParameter();
  const int brightnessSpeed = script.EvaluateParameter();
  const int opacitySpeed = script.EvaluateParameter();
  // The record receives the end state at once: the target position, no scrolling, and the level
  // each fade will end at.
  if (layer.record != kNoRecord) {
    GameState& state = State(script);
    state.layerX[layer.record] = targetX;
    state.layerY[layer.record] = targetY;
    state.layerVelocityX[layer.record] = 0;
    state.layerVelocityY[layer.record] = 0;
    state.layerWrap[layer.record] = 0;
    state.layerBrightness[layer.record] =
        FinalLevel(brightnessSpeed, state.layerBrightness[layer.record]);
    state.layerOpacity[layer.record] = FinalLevel(opacitySpeed, state.layerOpacity[layer.record]);
  }
  CDIBSprite& sprite = SpriteOf(script, layer);
  if (script.IsFastForward()) {
    sprite.SetPosition(targetX, targetY);
    sprite.SetBrightness(FinalLevel(brightnessSpeed, sprite.GetBrightness()));
    sprite.SetOpacity(FinalLevel(opacitySpeed, sprite.GetOpacity()));
    return true;
  }
  sprite.SetTarget(static_cast<std::int16_t>(targetX), static_cast<std::int16_t>(targetY));
  sprite.SetBrightnessStep(brightnessSpeed);
  // A rising fade starts from 0 and a falling one from 255, whatever the sprite showed before; a
  // speed of 0 leaves the level alone.
  if (brightnessSpeed != 0) sprite.SetBrightness(brightnessSpeed > 0 ? 0 : kFullLevel);
  sprite.SetOpacityStep(opacitySpeed);
  if (opacitySpeed != 0) sprite.SetOpacity(opacitySpeed > 0 ? 0 : kFullLevel);
  sprite.SetVelocity(VelocityTo(sprite.GetX(), targetX, frames),
                     VelocityTo(sprite.GetY(), targetY, frames));
  return true;
}

// A sprite counts as moving while its velocity or either level step is nonzero.
bool IsMoving(const CDIBSprite& sprite) {
  return sprite.GetVelocityX() != 0 || sprite.GetVelocityY() != 0 ||
         sprite.GetBrightnessStep() != 0 || sprite.GetOpacityStep() != 0;
}

// Every recorded layer's automatic move or fade jumps to its end.
void FinishMoves(SpriteTable& sprites) {
  for (int layer = 0; layer < GameState::kLayerCount; ++layer) {
    CDIBSprite& sprite = sprites.At(SlotOfLayer(layer));
    // Wrapping pictures scroll for good and are left running; sprites with nothing pending are
    // skipped.
    if (sprite.GetWrap() || !IsMoving(sprite)) continue;
    // Each level goes to its end according to the sign of its step. The steps and velocity are
    // then zeroed, so IsMoving returns false.
    sprite.SetOpacity(FinalLevel(sprite.GetOpacityStep(), sprite.GetOpacity()));
    sprite.SetBrightness(FinalLevel(sprite.GetBrightnessStep(), sprite.GetBrightness()));
    sprite.SetPosition(sprite.GetTargetX(), sprite.GetTargetY());
    sprite.SetVelocity(0, 0);
    sprite.SetOpacityStep(0);
    sprite.SetBrightnessStep(0);
  }
}

// move_xywait waits on one layer, then finishes the moves of all layers, including ones that had
// not yet ended.
bool MoveWait(CScript& script) {
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  if (script.IsFastForward()) return true;
  const CDIBSprite& sprite = SpriteOf(script, layer);
  while (script.Poll() && !script.IsEffectCancelled() && IsMoving(sprite)) script.Present();
  FinishMoves(*script.GetEngine().sprites);
  return true;
}

// set_all_fade evaluates its level and discards it, so the parameters after it are read from the
// right place.
bool IgnoredLevel(CScript& script) {
  script.ConsumeToken();
  script.EvaluateParameter();
  return true;
}

bool SetBrightness(CScript& script) {
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  const int value = script.EvaluateParameter();
  // Brightness reaches the sprite in fast-forward too, while set_alpha below writes only the
  // record there.
  if (layer.record != kNoRecord) State(script).layerBrightness[layer.record] = value;
  SpriteOf(script, layer).SetBrightness(value);
  return true;
}

bool SetOpacity(CScript& script) {
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  const int value = script.EvaluateParameter();
  if (layer.record != kNoRecord) State(script).layerOpacity[layer.record] = value;
  if (!script.IsFastForward()) SpriteOf(script, layer).SetOpacity(value);
  return true;
}

// Opacity toward a value by a step a frame; not cut short by the player. A step of 0 sets the
// value at once.
bool FadeOpacity(CScript& script) {
  // set_alpha2 reads a layer, a target opacity and a step.
  script.ConsumeToken();
  const Layer layer = ReadLayer(script);
  const int target = script.EvaluateParameter();
  const int step = script.EvaluateParameter();
  // The record takes the target before any frame is drawn.
  if (layer.record != kNoRecord) State(script).layerOpacity[layer.record] = target;
  if (script.IsFastForward()) return true;
  CDIBSprite& sprite = SpriteOf(script, layer);
  std::int64_t opacity = sprite.GetOpacity();
  // The sign of the step comes from the direction to the target, so steps of -10 and 10 fade the
  // same way. Example: opacity 0, target 100 and step 30 draw 30, 60 and 90; 120 then breaks the
  // loop and 100 is set.
  const std::int64_t signedStep = target >= opacity ? std::abs(std::int64_t{step}) : -std::abs(std::int64_t{step});
  for (;;) {
    // Unlike the other waits, a failed Poll makes this handler return false, with the sprite left
    // part-way through the fade.
    if (!script.Poll()) return false;
    opacity += signedStep;
    if (signedStep == 0 || (signedStep > 0 ? opacity >= target : opacity <= target)) break;
    sprite.SetOpacity(static_cast<int>(opacity));
    script.Present();
  }
  sprite.SetOpacity(target);
  script.Present();
  return true;
}

// A statement keyword and the handler it runs.
struct Registration {
  const char* word;
  CScript::StatementHandler handler;
};

const Registration kMotionStatements[] = {
    {"spx_", ScrollingPicture},   {"exchg", Exchange},         {"sp_loop", AnimationLoop},
    {"sp_wait", AnimationWait},   {"posi", Position},          {"mask", Mask},
    {"move_yposi", MoveVertically}, {"move_xyposi", MoveTo},   {"move_xyset", StartMove},
    {"move_xywait", MoveWait},    {"set_all_fade", IgnoredLevel}, {"set_fade", SetBrightness},
    {"set_alpha", SetOpacity},    {"set_alpha2", FadeOpacity},
};

}  // namespace

namespace {

// The farthest target in the direction of a velocity; a coordinate that does not move keeps
// its place.
std::int16_t FarTarget(std::int32_t velocity, int place) {
  // The sign of the velocity picks the int16 end. Adding 0 promotes both bounds to int, so clamp
  // compares values of one type.
  if (velocity > 0) return INT16_MAX;
  if (velocity < 0) return INT16_MIN;
  return static_cast<std::int16_t>(std::clamp(place, INT16_MIN + 0, INT16_MAX + 0));
}

}  // namespace

void StartScrolling(CDIBSprite& sprite, std::int32_t velocityX, std::int32_t velocityY,
                    bool wrap) {
  // Wrap is set before the velocity and the targets.
  sprite.SetWrap(wrap);
  sprite.SetVelocity(velocityX, velocityY);
  sprite.SetTarget(FarTarget(velocityX, sprite.GetX()), FarTarget(velocityY, sprite.GetY()));
}

void RegisterLayerMotionStatements(CScript& script) {
  // Each keyword is registered in table order.
  for (const Registration& entry : kMotionStatements) script.SetStatementHandler(entry.word, entry.handler);
}

}  // namespace halcyra
