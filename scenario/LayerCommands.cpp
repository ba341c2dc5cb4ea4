/*
 * Puts backgrounds, event pictures, standing sprites and effect-layer pictures on the layers, runs
 * scene fades, and stores the colour settings, as script statements registered from one table.
 * Each handler consumes its token and reads its parameters in script order. In fast-forward mode
 * it then writes only the per-layer records in GameState (picture name, position, brightness,
 * opacity, scroll velocity and wrap); otherwise it shows the pictures with ShowPicture and drives
 * the change with RunTransition or ChangeSprites. Slots and records are mapped with RecordOfSlot
 * and SlotOfLayer. RebuildLayers redraws every layer from those records.
 */
#include "scenario/LayerCommands.h"

#include <strings.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/SpriteTable.h"
#include "scenario/LayerModel.h"
#include "scenario/LayerMotion.h"
#include "scenario/LayerTransitions.h"
#include "scenario/SceneTint.h"
#include "scenario/SoundCommands.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/Expression.h"

namespace halcyra {
namespace {

// Backgrounds are placed 100 pixels left of the origin; event pictures use x 0 instead.
constexpr int kBackgroundX = -100;
// Full brightness and full opacity, the levels a freshly set record gets.
constexpr int kFullLevel = 255;
// The standing-sprite slots, indexed in the order the transition receives them, not in screen
// order: count 3 puts its centre sprite in 14, the last entry.
constexpr int kStandingSlots[] = {10, 12, 14};
constexpr int kOverlaySlots[] = {2, 4, 6};
// On a cross-fading scene change in fast-forward, records from this one on keep their picture
// names.
constexpr int kFirstOverlayRecord = 5;

// Case-insensitive; copying into std::string gives strcasecmp the terminated strings it needs,
// since a string_view may not end in a null.
bool SameName(std::string_view a, std::string_view b) {
  return strcasecmp(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

GameState& State(CScript& script) { return *script.GetEngine().state; }

// Names are expanded by the script; kinds read with ReadWord stay exactly as written.
std::string ReadName(CScript& script) {
  char parameter[CScript::kParameterCapacity] = "";
  script.ReadParameter(parameter);
  std::string name = parameter;
  script.ExpandName(name);
  return name;
}

std::string ReadWord(CScript& script) {
  char parameter[CScript::kParameterCapacity] = "";
  script.ReadParameter(parameter);
  return parameter;
}

// A scene change's first name may be "&F" and a flag number: the text kept in the flags from
// that flag on.
std::string ReadSceneName(CScript& script) {
  char parameter[CScript::kParameterCapacity] = "";
  script.ReadParameter(parameter);
  std::string name = parameter;
  if (name.starts_with("&F") && name.size() > 2 && name[2] >= '0' && name[2] <= '9') {
    const int flag = FlagNumber(name.substr(2));
    if (flag >= 0) {
      const auto* text = reinterpret_cast<const char*>(State(script).flags + flag);
      // The length is bounded by the bytes left in the flags, so a text with no terminator stops
      // at the end of the flag area. A negative flag number leaves the name as written, "&F"
      // included.
      name.assign(text, strnlen(text, static_cast<std::size_t>(GameState::kFlagCount - flag)));
    }
  }
  script.ExpandName(name);
  return name;
}

// The x position kept at that flag, read as a 16-bit value.
int Preset(CScript& script, int flag) { return State(script).Flag16(flag); }

// A record given a picture as the drawn command would give it.
void SetRecord(CScript& script, int record, std::string_view name, int x, int y) {
  GameState& state = State(script);
  GameState::CopyName(state.layerPicture[record], name);
  state.layerX[record] = x;
  state.layerY[record] = y;
  state.layerBrightness[record] = kFullLevel;
  state.layerOpacity[record] = kFullLevel;
  // Zero velocity and wrap: a picture recorded here does not scroll when the layers are rebuilt.
  state.layerVelocityX[record] = 0;
  state.layerVelocityY[record] = 0;
  state.layerWrap[record] = 0;
}

void ClearRecordName(CScript& script, int record) {
  GameState::CopyName(State(script).layerPicture[record], "");
}

// ---------------------------------------------------------------------------------------------
// Backgrounds and event pictures

struct ScenePicture {
  std::string name;
  int slot = 0;
  int x = 0;
};

// Scene change to a background with 0 to 3 standing sprites.
bool SceneChange(CScript& script, int count, std::string_view fixedKind) {
  // Count 1 is the background alone. Count 2 adds one sprite in slot 10 at the centre preset.
  // Count 3 puts the left sprite in 10 and the right in 12. Count 4 fills 10 at left3, 14 at
  // centre and 12 at right3.
  script.ConsumeToken();
  const std::string background = ReadSceneName(script);
  std::vector<ScenePicture> sprites;
  const int left = Preset(script, GameState::kStandLeftXFlag);
  const int centre = Preset(script, GameState::kStandCentreXFlag);
  const int right = Preset(script, GameState::kStandRightXFlag);
  if (count == 2) sprites.push_back({ReadName(script), 10, centre});
  if (count == 3) {
    sprites.push_back({ReadName(script), 10, left});
    sprites.push_back({ReadName(script), 12, right});
  }
  if (count == 4) {
    sprites.push_back({ReadName(script), 10, Preset(script, GameState::kStandLeft3XFlag)});
    sprites.push_back({ReadName(script), 14, centre});
    sprites.push_back({ReadName(script), 12, Preset(script, GameState::kStandRight3XFlag)});
  }
  // The tint lookup runs after every name has been read and before either path, so fast-forward
  // gets it too.
  LookUpTint(script, background, false);
  std::string_view kind = fixedKind;
  GameState& state = State(script);
  if (script.IsFastForward()) {
    for (int record = 0; record < GameState::kLayerCount; ++record) {
      // Every record is reset, and emptied unless it is an overlay record kept by a cross fade.
      // Records 1 to 4 go to x 0 and all the others to the background's x of -100.
      const bool overlayStays = kind == kFadeCross && record >= kFirstOverlayRecord;
      if (!overlayStays) ClearRecordName(script, record);
      state.layerX[record] = record >= 1 && record <= 4 ? 0 : kBackgroundX;
      state.layerY[record] = 0;
      state.layerBrightness[record] = kFullLevel;
      state.layerOpacity[record] = kFullLevel;
    }
    SetRecord(script, 0, background, kBackgroundX, 0);
    for (const ScenePicture& sprite : sprites) {
      SetRecord(script, RecordOfSlot(sprite.slot), sprite.name, sprite.x, 0);
    }
    return true;
  }
  // A scene keeping the background already on record 0 gets no transition. For example, bg2_fi
  // over the same background acts as bg2.
  if (SameName(background, state.layerPicture[0])) kind = kFadeNone;
  // A false from the clearing stops the statement before anything is shown.
  if (!ClearBeforeScene(script, true, kind)) return false;
  SpriteTable& table = *script.GetEngine().sprites;
  // With no transition, the six standing and overlay slots are released and their records emptied
  // at once, so sprites from the old scene do not survive.
  if (kind == kFadeNone) {
    for (int slot : {10, 12, 14, 2, 4, 6}) {
      table.At(slot).Release();
      ClearRecordName(script, RecordOfSlot(slot));
    }
  }
  // A background alone keeps the overlays only on a cross fade; otherwise they are released with
  // their records.
  if (count == 1) {
    if (kind != kFadeCross) {
      for (int slot : kOverlaySlots) {
        table.At(slot).Release();
        ClearRecordName(script, RecordOfSlot(slot));
      }
    }
    return ShowPicture(script, 0, background, kind, kBackgroundX, 0, 0, 0, false);
  }
  // Every picture is first put in place with the set kind, and only the return of RunTransition
  // reaches the caller. The transition gets the first sprites.size() standing slots, the same set
  // of slots the sprites used. For count 4 it gets 10, 12 and 14 while the sprites went to 10, 14
  // and 12.
  ShowPicture(script, 0, background, kFadeSet, kBackgroundX, 0, 0, 0, false);
  std::array<int, 3> slots{kNoSlot, kNoSlot, kNoSlot};
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    ShowPicture(script, sprites[i].slot, sprites[i].name, kFadeSet, sprites[i].x, 0, 0, 0, false);
    slots[i] = kStandingSlots[i];
  }
  return RunTransition(script, kind, 0, slots[0], slots[1], slots[2], 1);
}

// `bg name kind`: only the background changes; in fast-forward the other records are left as they
// are.
bool Background(CScript& script) {
  script.ConsumeToken();
  const std::string name = ReadName(script);
  const std::string kind = ReadWord(script);
  LookUpTint(script, name, false);
  if (script.IsFastForward()) {
    SetRecord(script, 0, name, kBackgroundX, 0);
    return true;
  }
  return ShowPicture(script, 0, name, kind, kBackgroundX, 0, 0, 0, false);
}

// `ev` (readKind) and the `ev1` family (fixed kind).
bool EventPicture(CScript& script, bool readKind, std::string_view fixedKind) {
  script.ConsumeToken();
  const std::string name = ReadName(script);
  const std::string kind = readKind ? ReadWord(script) : std::string(fixedKind);
  MarkPictureSeen(script, name);
  GameState& state = State(script);
  // The event picture's record is reset to x 0, y 0 and full levels before the branch, so both
  // paths leave it so.
  state.layerX[0] = 0;
  state.layerY[0] = 0;
  state.layerBrightness[0] = kFullLevel;
  state.layerOpacity[0] = kFullLevel;
  LookUpTint(script, name, true);
  if (script.IsFastForward()) {
    GameState::CopyName(state.layerPicture[0], name);
    // A fade-in empties records 1 to 3 and 5 to 7 in fast-forward; record 4 keeps its picture.
    if (kind == kFadeIn) {
      for (int record : {1, 2, 3, 5, 6, 7}) ClearRecordName(script, record);
    }
    return true;
  }
  if (!ClearBeforeScene(script, true, kind)) return false;
  return ShowPicture(script, 0, name, kind, 0, 0, 0, 0, false);
}

// ---------------------------------------------------------------------------------------------
// Standing sprites

// `sp`, `spl`, `spr`: one picture on the layer after the position's, at a preset.
bool SingleLayer(CScript& script, int presetFlag) {
  script.ConsumeToken();
  const int position = script.EvaluateParameter();
  const std::string name = ReadName(script);
  const std::string kind = ReadWord(script);
  // The position is evaluated as an expression and the layer after its layer is used. A slot with
  // no record is shown normally, but fast-forward keeps nothing for it.
  const int slot = SlotOfLayer(LayerOfPosition(position + 1));
  const int x = Preset(script, presetFlag);
  MarkPictureSeen(script, name);
  if (!script.IsFastForward()) return ShowPicture(script, slot, name, kind, x, 0, 0, 0, false);
  const int record = RecordOfSlot(slot);
  if (record == kNoRecord) return true;
  // The three out kinds take the sprite away, so the record is emptied instead of set.
  if (kind == kFadeOut || kind == kScrollLeftOut || kind == kScrollRightOut) {
    ClearRecordName(script, record);
  } else {
    SetRecord(script, record, name, x, 0);
  }
  return true;
}

// `sp1`, `sp2`, `sp3` and their forms: one to three standing sprites at their presets.
bool SpriteSet(CScript& script, int count, std::string_view kind) {
  script.ConsumeToken();
  std::vector<SpriteChange> shown;
  const int centre = Preset(script, GameState::kStandCentreXFlag);
  // One sprite sits in slot 10 at the centre preset. Two take 10 left and 12 right. Three take 10
  // left3, 14 centre and 12 right3.
  if (count == 1) shown.push_back({10, ReadName(script), centre});
  if (count == 2) {
    shown.push_back({10, ReadName(script), Preset(script, GameState::kStandLeftXFlag)});
    shown.push_back({12, ReadName(script), Preset(script, GameState::kStandRightXFlag)});
  }
  if (count == 3) {
    shown.push_back({10, ReadName(script), Preset(script, GameState::kStandLeft3XFlag)});
    shown.push_back({14, ReadName(script), centre});
    shown.push_back({12, ReadName(script), Preset(script, GameState::kStandRight3XFlag)});
  }
  for (const SpriteChange& sprite : shown) MarkPictureSeen(script, sprite.name);
  // Finds the change for a slot in this set, or null when the set leaves that slot unused.
  auto usedChange = [&](int slot) -> const SpriteChange* {
    for (const SpriteChange& sprite : shown) {
      if (sprite.slot == slot) return &sprite;
    }
    return nullptr;
  };
  GameState& state = State(script);
  // Each standing slot ends up holding this set's sprite or nothing.
  if (script.IsFastForward()) {
    for (int slot : kStandingSlots) {
      const SpriteChange* used = usedChange(slot);
      if (used != nullptr) {
        SetRecord(script, RecordOfSlot(slot), used->name, used->x, 0);
      } else {
        ClearRecordName(script, RecordOfSlot(slot));
      }
    }
    return true;
  }
  if (!ClearBeforeScene(script, false, kind)) return false;
  // A cross fade changes only what differs. An unused slot gets an empty change that takes its
  // sprite away. A used slot is listed only when its name (case-insensitive) or x differs from the
  // record. For example, "A" at 320 over a record of "a" at 320 is left untouched and does not
  // fade.
  if (kind == kFadeCross) {
    std::vector<SpriteChange> changes;
    for (int slot : kStandingSlots) {
      const int record = RecordOfSlot(slot);
      const SpriteChange* used = usedChange(slot);
      if (used == nullptr) {
        changes.push_back({slot, "", 0});
      } else if (!SameName(used->name, state.layerPicture[record]) || used->x != state.layerX[record]) {
        changes.push_back(*used);
      }
    }
    return ChangeSprites(script, changes);
  }
  // The set replaces every standing sprite, as fast-forward records it and the cross change
  // does: a standing slot this set does not use is emptied.
  for (int slot : kStandingSlots) {
    if (usedChange(slot) == nullptr) ShowPicture(script, slot, "", kFadeSet, 0, 0, 0, 0, false);
  }
  // The transition receives the slots in the order the sprites were read, with no fourth slot.
  std::array<int, 3> slots{kNoSlot, kNoSlot, kNoSlot};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ShowPicture(script, shown[i].slot, shown[i].name, kFadeSet, shown[i].x, 0, 0, 0, false);
    slots[i] = shown[i].slot;
  }
  return RunTransition(script, kind, slots[0], slots[1], slots[2], kNoSlot, 1);
}

bool EffectLayerPicture(CScript& script) {
  script.ConsumeToken();
  const std::string name = ReadName(script);
  // In fast-forward the name is not recorded: records 1 to 3 are emptied instead. Otherwise the
  // picture is set at once with no transition.
  if (script.IsFastForward()) {
    for (int record : {1, 2, 3}) ClearRecordName(script, record);
    return true;
  }
  return ShowPicture(script, kEffectLayerSlot, name, kFadeSet, 0, 0, 0, 0, false);
}

// ---------------------------------------------------------------------------------------------
// Fades of the scene

// readKind: the kind is a parameter; wholeScene: the background and the standing sprites, else
// the standing sprites only.
bool SceneFade(CScript& script, bool readKind, std::string_view fixedKind, bool wholeScene,
               int divisor) {
  script.ConsumeToken();
  const std::string kind = readKind ? ReadWord(script) : std::string(fixedKind);
  // In fast-forward only an out fade acts. A whole-scene one also zeroes the background-effect
  // flag, and the transition still runs rather than returning.
  if (script.IsFastForward()) {
    if (kind != kFadeOut) return true;
    if (wholeScene) State(script).flags[GameState::kBackgroundEffectFlag] = 0;
  }
  // The whole scene fades slot 0 with the three standing slots; otherwise only the standing slots
  // fade. The divisor is 2 only for fo2 and fi2.
  if (wholeScene) return RunTransition(script, kind, 0, 10, 12, 14, divisor);
  return RunTransition(script, kind, 10, 12, 14, kNoSlot, divisor);
}

// ---------------------------------------------------------------------------------------------
// Colours for standing sprites

std::array<std::int8_t, 3> ReadColour(CScript& script) {
  std::array<std::int8_t, 3> colour{};
  // Each value keeps only its low byte as a signed one; for example, 200 becomes -56.
  for (std::int8_t& channel : colour) channel = static_cast<std::int8_t>(script.EvaluateParameter());
  return colour;
}

bool SetHsv(CScript& script) {
  script.ConsumeToken();
  const std::int32_t hue = script.EvaluateParameter();
  const std::int32_t saturation = script.EvaluateParameter();
  const std::int32_t value = script.EvaluateParameter();
  std::uint8_t* bytes = &State(script).flags[GameState::kHsvFlag];
  // The hue is halved before it is cut to a byte, so 300 is stored as 150. The three bytes lie one
  // after another from the HSV flag.
  bytes[0] = static_cast<std::uint8_t>(static_cast<std::int8_t>(hue / 2));
  bytes[1] = static_cast<std::uint8_t>(static_cast<std::int8_t>(saturation));
  bytes[2] = static_cast<std::uint8_t>(static_cast<std::int8_t>(value));
  return true;
}

bool SetRgb(CScript& script) {
  script.ConsumeToken();
  const std::array<std::int8_t, 3> colour = ReadColour(script);
  // The three signed bytes go one after another into the flags from the RGB flag on.
  std::memcpy(&State(script).flags[GameState::kRgbFlag], colour.data(), colour.size());
  return true;
}

// set_rgb_ex1 to set_rgb_ex3 fill presets 0 to 2 of the engine's tints.
bool SetTintPreset(CScript& script, int preset) {
  script.ConsumeToken();
  script.GetEngine().tints.SetPreset(preset, ReadColour(script));
  return true;
}

struct Registration {
  const char* word;
  CScript::StatementHandler handler;
};

// Maps each script word to its handler. A suffix fixes the kind: _fi fade in, _cf cross, _mi
// mosaic, a bare _ set, and no suffix none. Several words share one behaviour, such as fo and
// fade_out. The lambdas capture nothing, so they convert to the handler type.
const Registration kLayerStatements[] = {
    {"bg", Background},
    {"bg1", [](CScript& s) { return SceneChange(s, 1, kFadeNone); }},
    {"bg1_fi", [](CScript& s) { return SceneChange(s, 1, kFadeIn); }},
    {"bg1_cf", [](CScript& s) { return SceneChange(s, 1, kFadeCross); }},
    {"bg1_mi", [](CScript& s) { return SceneChange(s, 1, kMosaicIn); }},
    {"bg1_", [](CScript& s) { return SceneChange(s, 1, kFadeSet); }},
    {"bg2", [](CScript& s) { return SceneChange(s, 2, kFadeNone); }},
    {"bg2_fi", [](CScript& s) { return SceneChange(s, 2, kFadeIn); }},
    {"bg3", [](CScript& s) { return SceneChange(s, 3, kFadeNone); }},
    {"bg3_fi", [](CScript& s) { return SceneChange(s, 3, kFadeIn); }},
    {"bg4_fi", [](CScript& s) { return SceneChange(s, 4, kFadeIn); }},
    {"ev", [](CScript& s) { return EventPicture(s, true, ""); }},
    {"ev1", [](CScript& s) { return EventPicture(s, false, kFadeNone); }},
    {"ev1_fi", [](CScript& s) { return EventPicture(s, false, kFadeIn); }},
    {"ev1_cf", [](CScript& s) { return EventPicture(s, false, kFadeCross); }},
    {"ev1_", [](CScript& s) { return EventPicture(s, false, kFadeSet); }},
    {"sp", [](CScript& s) { return SingleLayer(s, GameState::kStandCentreXFlag); }},
    {"spl", [](CScript& s) { return SingleLayer(s, GameState::kStandLeftXFlag); }},
    {"spr", [](CScript& s) { return SingleLayer(s, GameState::kStandRightXFlag); }},
    {"sp1", [](CScript& s) { return SpriteSet(s, 1, kFadeNone); }},
    {"sp1_fi", [](CScript& s) { return SpriteSet(s, 1, kFadeIn); }},
    {"sp1_cf", [](CScript& s) { return SpriteSet(s, 1, kFadeCross); }},
    {"sp1_", [](CScript& s) { return SpriteSet(s, 1, kFadeSet); }},
    {"sp2", [](CScript& s) { return SpriteSet(s, 2, kFadeNone); }},
    {"sp2_fi", [](CScript& s) { return SpriteSet(s, 2, kFadeIn); }},
    {"sp2_cf", [](CScript& s) { return SpriteSet(s, 2, kFadeCross); }},
    {"sp2_", [](CScript& s) { return SpriteSet(s, 2, kFadeSet); }},
    {"sp3", [](CScript& s) { return SpriteSet(s, 3, kFadeNone); }},
    {"sp3_cf", [](CScript& s) { return SpriteSet(s, 3, kFadeCross); }},
    {"sp3_", [](CScript& s) { return SpriteSet(s, 3, kFadeSet); }},
    {"sp4_", EffectLayerPicture},
    {"sp_fade", [](CScript& s) { return SceneFade(s, true, "", false, 1); }},
    {"sp_fade_out", [](CScript& s) { return SceneFade(s, false, kFadeOut, false, 1); }},
    {"sp_fo", [](CScript& s) { return SceneFade(s, false, kFadeOut, false, 1); }},
    {"sp_fade_in", [](CScript& s) { return SceneFade(s, false, kFadeIn, false, 1); }},
    {"fade", [](CScript& s) { return SceneFade(s, true, "", true, 1); }},
    {"fade_out", [](CScript& s) { return SceneFade(s, false, kFadeOut, true, 1); }},
    {"fo", [](CScript& s) { return SceneFade(s, false, kFadeOut, true, 1); }},
    {"fade_in", [](CScript& s) { return SceneFade(s, false, kFadeIn, true, 1); }},
    {"fi", [](CScript& s) { return SceneFade(s, false, kFadeIn, true, 1); }},
    {"fo2", [](CScript& s) { return SceneFade(s, false, kFadeOut, true, 2); }},
    {"fi2", [](CScript& s) { return SceneFade(s, false, kFadeIn, true, 2); }},
    {"set_hsv", SetHsv},
    {"set_rgb2", SetRgb},
    {"set_rgb_ex1", [](CScript& s) { return SetTintPreset(s, 0); }},
    {"set_rgb_ex2", [](CScript& s) { return SetTintPreset(s, 1); }},
    {"set_rgb_ex3", [](CScript& s) { return SetTintPreset(s, 2); }},
};

}  // namespace

void RegisterLayerStatements(CScript& script) {
  // The motion statements are attached after this table's words.
  for (const Registration& entry : kLayerStatements) script.SetStatementHandler(entry.word, entry.handler);
  RegisterLayerMotionStatements(script);
}

bool RebuildLayers(CScript& script) {
  Engine& engine = script.GetEngine();
  const GameState& state = *engine.state;
  SpriteTable& sprites = *engine.sprites;
  bool complete = true;
  for (int record = 0; record < GameState::kLayerCount; ++record) {
    const int slot = SlotOfLayer(record);
    // The slot after each layer's slot is always released, whatever the record holds.
    sprites.At(slot + 1).Release();
    // The name is bounded by the array's size, so a record filling the whole array still reads
    // safely.
    const std::string_view name(state.layerPicture[record],
                                strnlen(state.layerPicture[record], sizeof state.layerPicture[record]));
    if (name.empty()) {
      sprites.At(slot).Release();
      continue;
    }
    // A picture that cannot be placed marks the rebuild incomplete but does not stop it; its
    // levels and scrolling are then not applied, and the later layers are still rebuilt.
    if (!PlacePicture(script, slot, name, state.layerX[record], state.layerY[record])) {
      complete = false;
      continue;
    }
    CDIBSprite& sprite = sprites.At(slot);
    sprite.SetBrightness(state.layerBrightness[record]);
    sprite.SetOpacity(state.layerOpacity[record]);
    // Scrolling resumes from the recorded velocities, and wrapping from a nonzero wrap value.
    StartScrolling(sprite, state.layerVelocityX[record], state.layerVelocityY[record],
                   state.layerWrap[record] != 0);
  }
  // True only when every named picture could be placed; emptied records count as done.
  return complete;
}

}  // namespace halcyra
