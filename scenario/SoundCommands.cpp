/*
 * Implements the music, sound-effect, sound-wait and camera-pan statements, plus helpers that
 * restore recorded sounds and mark pictures seen. Each kSoundStatements entry binds Music or
 * Effect to a read mode, a fixed mode word and a channel, and RegisterSoundStatements attaches
 * every entry. Music and Effect write names into the GameState records (music only while it loops)
 * before touching a channel. RestoreRecordedSounds can later replay those records through
 * RestoreSound. Channels are fixed indices: 0 music, 2 effect, 4 voice, 5 ambient and 6 second
 * effect.
 */
#include "scenario/SoundCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "graphics/CDIB.h"
#include "media/CDS.h"
#include "media/MidiPlayer.h"
#include "graphics/SpriteTable.h"
#include "scenario/LayerModel.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/GameSystem.h"
#include "script/Expression.h"

namespace halcyra {
namespace {

constexpr char kLoop[] = "LOOP";
constexpr char kOnce[] = "LOOP_NONE";
constexpr char kFadeOut[] = "FADE_OUT";
// Steps passed to StartFade; music uses the smaller magnitude.
constexpr int kMusicFadeStep = -2;
constexpr int kEffectFadeStep = -5;
constexpr int kMusicChannel = 0;
constexpr int kEffectChannel = 2;
constexpr int kVoiceChannel = 4;
constexpr int kAmbientChannel = 5;
constexpr int kSecondEffectChannel = 6;
// Used when engine.panFrames is 0 or negative.
constexpr int kDefaultPanFrames = 20;

// The start of music in bytes of its decoded PCM, at bytesPerSecond (the music's own rate and
// channels): whole seconds as an expression, or a decimal number of seconds ("1.5"), truncated.
// A negative start is the beginning.
std::uint32_t StartOffset(CScript& script, const char* start, std::uint32_t bytesPerSecond) {
  const std::string_view text(start);
  const std::size_t point = text.find('.');
  std::int64_t bytes = 0;
  if (point == std::string_view::npos) {
    // Widened to 64 bits so that seconds times bytesPerSecond cannot overflow before the clamp;
    // for example, "3" at 176400 bytes per second gives 529200.
    bytes = std::int64_t{Evaluate(text, *script.GetEngine().state, script)} * bytesPerSecond;
  } else {
    bytes = DecimalSeconds(text, bytesPerSecond);
  }
  // The clamp to 0..UINT32_MAX makes a negative start play from the beginning.
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(bytes, 0, UINT32_MAX));
}

// Decodes a stream up to the start offset, one second per step, then moves there.
void SeekStream(CDSB& channel, std::uint32_t offset) {
  // Stops at the offset or the stream end, when no sound is loaded, or when Update fails or makes
  // no progress, so a stalled decoder cannot loop forever.
  while (channel.HasSound() && channel.GetStreamPosition() < offset &&
         channel.GetStreamPosition() < channel.GetStreamEnd()) {
    const std::uint32_t before = channel.GetStreamPosition();
    if (!channel.Update(true) || channel.GetStreamPosition() == before) break;
  }
  // Called with the requested offset whatever position the decoding loop reached.
  channel.SetPosition(offset);
}

// MIDI is music too, so it stops or fades with the channel.
void StopMusic(Engine& engine, CDSB& channel, bool fade) {
  // engine.sound may be null; only the stream channel is handled then.
  MidiPlayer* midi = engine.sound != nullptr ? &engine.sound->Midi() : nullptr;
  if (fade) {
    channel.StartFade(engine.settings.volume.bgm, kMusicFadeStep);
    if (midi != nullptr) midi->StartFade(engine.settings.volume.bgm, kMusicFadeStep);
    return;
  }
  channel.Release();
  if (midi != nullptr) midi->Stop();
}

// readMode: 3 name, mode and start; 1 name only (fixed mode, start 0); 2 name and start (fixed
// mode); 0 nothing (the stop forms).
bool Music(CScript& script, int readMode, const char* fixedMode) {
  script.ConsumeToken();
  char name[CScript::kParameterCapacity] = "";
  char mode[CScript::kParameterCapacity] = "";
  char start[CScript::kParameterCapacity] = "0";
  if (readMode != 0) script.ReadParameter(name);
  if (readMode == 3) {
    script.ReadParameter(mode);
    script.ReadParameter(start);
  } else {
    // The fixed mode fills in for forms that read no mode; bgm reads its own, so its empty fixed
    // mode is unused.
    std::strcpy(mode, fixedMode);
    if (readMode == 2) script.ReadParameter(start);
  }
  Engine& engine = script.GetEngine();
  GameState& state = *engine.state;
  // Runs before the fast-forward check, so music skipped over still marks its picture flag.
  MarkPictureSeen(script, name);
  if (script.IsFastForward()) {
    // In fast-forward the name is recorded whatever the mode, unlike the looping-only rule applied
    // below.
    GameState::CopyName(state.music, name);
    return true;
  }
  CDSB& channel = (*engine.channels)[kMusicChannel];
  // The stop forms read no name: FADE_OUT fades, and any other mode releases at once.
  if (name[0] == '\0') {
    GameState::CopyName(state.music, "");
    StopMusic(engine, channel, std::strcmp(mode, kFadeOut) == 0);
    return true;
  }
  const bool loop = std::strcmp(mode, kLoop) == 0;
  // Only looping music is recorded, which is why RestoreRecordedSounds replays music with loop
  // set.
  GameState::CopyName(state.music, loop ? name : "");
  const std::string path = SoundPath(name);
  if (!script.CheckFile(path, false)) return true;
  // The mode is checked only after the file exists, so a bad mode word leaves the record already
  // cleared.
  if (!loop && std::strcmp(mode, kOnce) != 0) return script.ParamError(mode);
  channel.OpenStream(path);
  // The seek follows OpenStream because the byte offset depends on the opened stream's rate.
  SeekStream(channel, StartOffset(script, start, channel.BytesPerSecond()));
  channel.SetVolume(engine.settings.volume.bgm, true);
  // With bgm switched off, the stream is opened and positioned but not played.
  if (engine.settings.volume.bgmOn) channel.Play(loop);
  return true;
}

// The volume of an effect channel, 0 when its switch is off.
int EffectVolume(const Settings& settings, int channel) {
  // Channel 6 uses the seX volume and switch; every other channel uses se.
  if (channel == kSecondEffectChannel) return settings.volume.seXOn ? settings.volume.seX : 0;
  return settings.volume.seOn ? settings.volume.se : 0;
}

EffectSound& EffectRecord(GameState& state, int channel) {
  // Channels 2 and 5 map to records 0 and 1; any other channel, 6 included, maps to record 2.
  return state.effectSound[channel == kEffectChannel ? 0 : channel == kAmbientChannel ? 1 : 2];
}

void StopEffect(Engine& engine, int channel, const char* mode) {
  CDSB& sound = (*engine.channels)[channel];
  const Settings& settings = engine.settings;
  if (channel == kEffectChannel) {
    // On the effect channel, any mode but FADE_OUT releases at once; a fade starts only while
    // effects are switched on.
    if (std::strcmp(mode, kFadeOut) != 0) return sound.Release();
    if (settings.volume.seOn) sound.StartFade(settings.volume.se, kEffectFadeStep);
    return;
  }
  const bool on = channel == kSecondEffectChannel ? settings.volume.seXOn : settings.volume.seOn;
  // Ambient and second-effect channels are only faded here, and only while their switch is on.
  if (on) sound.StartFade(EffectVolume(settings, channel), kEffectFadeStep);
}

// Declared ahead because the se3 form of Effect waits for its sound to end.
bool WaitWhilePlaying(CScript& script, int channel, bool clickEnds);

// readMode: 2 name and mode; 1 name only; 0 nothing (the stop forms).
bool Effect(CScript& script, int readMode, const char* fixedMode, int channel, bool waitForEnd) {
  script.ConsumeToken();
  char name[CScript::kParameterCapacity] = "";
  char mode[CScript::kParameterCapacity] = "";
  if (readMode != 0) script.ReadParameter(name);
  if (readMode == 2) {
    script.ReadParameter(mode);
  } else {
    std::strcpy(mode, fixedMode);
  }
  std::string expanded = name;
  // Expanded before recording, so the record and the file path both use the expanded name.
  script.ExpandName(expanded);
  Engine& engine = script.GetEngine();
  const bool loop = std::strcmp(mode, kLoop) == 0;
  EffectSound& record = EffectRecord(*engine.state, channel);
  // The record changes before the fast-forward check, so effects started during a skip are still
  // restored later.
  GameState::CopyName(record.name, expanded);
  record.loop = loop ? 1 : 0;
  // An empty name is a stop form, and it also acts in fast-forward mode.
  if (expanded.empty()) {
    StopEffect(engine, channel, mode);
    return true;
  }
  if (script.IsFastForward()) return true;
  const std::string path = SoundPath(expanded);
  if (!script.CheckFile(path, false)) return true;
  if (!loop && std::strcmp(mode, kOnce) != 0) return script.ParamError(mode);
  CDSB& sound = (*engine.channels)[channel];
  sound.LoadSound(path, 0);
  sound.SetVolume(EffectVolume(engine.settings, channel), true);
  sound.Play(loop);
  // Only se3 passes waitForEnd.
  return !waitForEnd || WaitWhilePlaying(script, channel, false);
}

// Idles a frame at a time while the channel plays. Ctrl, skip mode and (when clicks cancel) a
// click end it; bgm_wait also ends at any click, which sets C as a click always does.
bool WaitWhilePlaying(CScript& script, int channel, bool clickEnds) {
  if (script.IsFastForward()) return true;
  Engine& engine = script.GetEngine();
  for (;;) {
    if (script.WaitStep(true, true)) return true;
    if (!(*engine.channels)[channel].IsPlaying()) return true;
    if (engine.input.IsHeld(kInputSkip)) return true;
    const bool clicked = engine.input.IsLatched(kInputAdvance);
    // clicked is read before TakeClick runs, and TakeClick is evaluated on every pass whatever
    // clickEnds is.
    if (script.TakeClick() || (clickEnds && clicked) || engine.skipMode) return true;
    script.IdleFor(UINT32_MAX);  // the sound's end wakes it
  }
}

bool Wait(CScript& script, int channel, bool clickEnds) {
  script.ConsumeToken();
  return WaitWhilePlaying(script, channel, clickEnds);
}

}  // namespace

void PanCamera(CScript& script, int target) {
  Engine& engine = script.GetEngine();
  CDIB& display = *engine.display;
  int& frames = engine.panFrames;
  // frames is a reference, so the fallback of 20 is stored back into engine.panFrames.
  if (frames <= 0) frames = kDefaultPanFrames;
  // Integer division: from pan 0 to target 100 in 20 frames gives step 5, and a distance smaller
  // than frames gives step 0, which jumps straight to the target.
  const int step = (target - display.GetPan()) / frames;
  int pan = display.GetPan();
  auto cancelled = [&] { return engine.skipMode || (engine.autoMode && engine.settings.skip.effect); };
  while (!script.IsClosing() && step != 0 && !cancelled()) {
    script.Poll();
    if (engine.input.IsHeld(kInputSkip)) break;
    script.Present();
    pan += step;
    // The step that reaches or passes target is not applied; the SetPan after the loop lands
    // exactly on target and absorbs the division's remainder.
    if ((step > 0 && pan >= target) || (step < 0 && pan <= target)) break;
    display.SetPan(pan);
  }
  // Reached on every path, including closing, skip and cancellation, so the camera ends at target.
  display.SetPan(target);
  script.Poll();
  script.Present();
}

namespace {

bool Pan(CScript& script) {
  script.ConsumeToken();
  const std::int32_t target = script.EvaluateParameter();
  // Fast-forward resets the pan to 0, not to the target.
  if (script.IsFastForward()) {
    script.GetEngine().display->SetPan(0);
    return true;
  }
  PanCamera(script, target);
  return true;
}

bool SetPan(CScript& script) {
  script.ConsumeToken();
  // Stored as given; 0 or less makes the next pan use 20 frames.
  script.GetEngine().panFrames = script.EvaluateParameter();
  return true;
}

// The standing sprites follow the camera pan fully and the rest of the scene by a third; folding
// the pan into the layers keeps every picture where it is seen and returns the camera to 0.
bool FoldPanIntoLayers(CScript& script) {
  script.ConsumeToken();
  Engine& engine = script.GetEngine();
  CDIB& display = *engine.display;
  const int pan = display.GetPan();
  for (int layer = 0; layer < GameState::kLayerCount; ++layer) {
    // With pan 100, layers 1 to 3 move 100 and the others move 33, because the division truncates.
    const int shift = layer >= 1 && layer <= 3 ? pan : pan / 3;
    engine.state->layerX[layer] += shift;
    // Layer records are shifted even when there is no sprite table.
    if (engine.sprites == nullptr) continue;
    CDIBSprite& sprite = engine.sprites->At(SlotOfLayer(layer));
    sprite.SetPosition(sprite.GetX() + shift, sprite.GetY());
  }
  display.SetPan(0);
  return true;
}

struct Registration {
  const char* word;
  CScript::StatementHandler handler;
};

// For example, bgm1 reads only a name and loops, bgm_fo reads nothing and fades, and se3 plays
// once on channel 2 and then waits.
const Registration kSoundStatements[] = {
    {"bgm", [](CScript& s) { return Music(s, 3, ""); }},
    {"bgm1", [](CScript& s) { return Music(s, 1, kLoop); }},
    {"bgm2", [](CScript& s) { return Music(s, 1, kOnce); }},
    {"bgm_stop", [](CScript& s) { return Music(s, 0, kOnce); }},
    {"bgm_fo", [](CScript& s) { return Music(s, 0, kFadeOut); }},
    {"bgm1_ex", [](CScript& s) { return Music(s, 2, kLoop); }},
    {"bgm2_ex", [](CScript& s) { return Music(s, 2, kOnce); }},
    {"se", [](CScript& s) { return Effect(s, 2, "", kEffectChannel, false); }},
    {"se1", [](CScript& s) { return Effect(s, 1, kLoop, kEffectChannel, false); }},
    {"se2", [](CScript& s) { return Effect(s, 1, kOnce, kEffectChannel, false); }},
    {"se3", [](CScript& s) { return Effect(s, 1, kOnce, kEffectChannel, true); }},
    {"se_bgm1", [](CScript& s) { return Effect(s, 1, kLoop, kAmbientChannel, false); }},
    {"se_bgm2", [](CScript& s) { return Effect(s, 1, kOnce, kAmbientChannel, false); }},
    {"sex", [](CScript& s) { return Effect(s, 1, kLoop, kSecondEffectChannel, false); }},
    {"se_stop", [](CScript& s) { return Effect(s, 0, kOnce, kEffectChannel, false); }},
    {"se_fo", [](CScript& s) { return Effect(s, 0, kFadeOut, kEffectChannel, false); }},
    {"se_wait", [](CScript& s) { return Wait(s, kEffectChannel, false); }},
    {"vo_wait", [](CScript& s) { return Wait(s, kVoiceChannel, false); }},
    {"bgm_wait", [](CScript& s) { return Wait(s, kMusicChannel, true); }},
    {"pan", Pan},
    {"set_pan", SetPan},
    {"calc_pan", FoldPanIntoLayers},
};

}  // namespace

void RestoreSound(CScript& script, int channel, std::string_view name, bool loop) {
  Engine& engine = script.GetEngine();
  GameState& state = *engine.state;
  const Settings& settings = engine.settings;
  int volume = 0;
  switch (channel) {
    case kMusicChannel:
      GameState::CopyName(state.music, name);
      // The music volume ignores bgmOn here; the switch gates only Play below.
      volume = settings.volume.bgm;
      break;
    case kVoiceChannel:
      GameState::CopyName(state.pendingVoice, name);
      volume = settings.volume.voOn ? settings.volume.voice : 0;
      break;
    case kEffectChannel:
    case kAmbientChannel:
    case kSecondEffectChannel: {
      EffectSound& record = EffectRecord(state, channel);
      GameState::CopyName(record.name, name);
      record.loop = loop ? 1 : 0;
      volume = EffectVolume(settings, channel);
      break;
    }
    // Any other channel leaves every record untouched.
    default: return;
  }
  // Records are restored even when no channels exist.
  if (engine.channels == nullptr) return;
  CDSB& sound = (*engine.channels)[channel];
  // An empty name or a zero volume releases the channel while the record keeps the name.
  if (name.empty() || volume == 0) return sound.Release();
  const std::string path = SoundPath(name);
  if (channel == kMusicChannel) {
    sound.OpenStream(path);
  } else {
    sound.LoadSound(path, 0);
  }
  sound.SetVolume(volume, true);
  if (channel != kMusicChannel || settings.volume.bgmOn) sound.Play(loop);
}

void RestoreRecordedSounds(CScript& script) {
  GameState& state = *script.GetEngine().state;
  // Copies: RestoreSound writes the names back into the fields they are read from. Music is
  // recorded only while it loops.
  auto name = [](const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); };
  RestoreSound(script, kMusicChannel, name(state.music, sizeof state.music), true);
  for (const int channel : {kEffectChannel, kAmbientChannel, kSecondEffectChannel}) {
    const EffectSound& record = EffectRecord(state, channel);
    RestoreSound(script, channel, name(record.name, sizeof record.name), record.loop != 0);
  }
}

// For example, "rain" becomes "wav\rain.wav".
std::string SoundPath(std::string_view name) { return "wav\\" + std::string(name) + ".wav"; }

void RegisterSoundStatements(CScript& script) {
  for (const Registration& entry : kSoundStatements) script.SetStatementHandler(entry.word, entry.handler);
}

void MarkPictureSeen(CScript& script, std::string_view name) {
  if (!script.IsScenarioMode() || name.empty()) return;
  Engine& engine = script.GetEngine();
  const char* flag = engine.cgTable.Find(name, false);
  if (flag == nullptr) return;
  // Both the F<digits> and plain <digits> forms of the flag text are accepted; anything else is
  // ignored.
  const char* digits = flag[0] == 'F' ? flag + 1 : flag;
  if (digits[0] < '0' || digits[0] > '9') return;
  const int number = FlagNumber(digits);
  // A negative number or an already-set flag is skipped, so each flag is written at most once.
  if (number < 0 || engine.state->flags[number] != 0) return;
  engine.state->flags[number] = 1;
  // Flags from kFirstGlobalFlag on are saved to system data at once.
  if (number >= GameState::kFirstGlobalFlag) script.System().WriteSystemData(script);
}

}  // namespace halcyra
