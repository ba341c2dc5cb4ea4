/*
 * Handles the voice statements. `vo`, `vol` and `vor` do not play anything: they record the voice
 * name, the read-list number and the resume point for the line that follows, and open its backlog
 * page. `vox` does the same and also pans the camera toward the speaking sprite. `vo_sel` numbers
 * a choice line and clears the recorded voice. `vo2` plays a voice at once. PlayVoice is the
 * shared player: it applies the silencing rules and the per-character settings, then loads the
 * file into the voice channel.
 */
#include "scenario/VoiceCommands.h"

#include <cstring>
#include <string>

#include "config/CharacterTable.h"
#include "graphics/SpriteTable.h"
#include "platform/text/EngineLanguage.h"
#include "resource/CArcFile.h"
#include "scenario/Backlog.h"
#include "scenario/KeyWait.h"
#include "scenario/LayerModel.h"
#include "scenario/MessageWindow.h"
#include "scenario/SoundCommands.h"
#include "script/CScript.h"
#include "script/Engine.h"

namespace halcyra {
namespace {

// Index of the voice channel in engine.channels: PlayVoice loads into it, and `vo2` with an empty
// name releases it.
constexpr int kVoiceChannel = 4;
// The number of leading bytes that SpeakerPan compares between voice and picture names; a name
// shorter than this never matches.
constexpr int kPrefixLength = 3;
// vo が１スクリプト中の制限 4096 を越えました + line feed + ファイルを分割して下さい
constexpr CatalogueKey kTooManyVoices{
    "vo \x82\xaa\x82P\x83X\x83N\x83\x8a\x83v\x83g\x92\x86\x82\xcc\x90\xa7\x8c\xc0 4096 \x82\xf0"
    "\x89z\x82\xa6\x82\xdc\x82\xb5\x82\xbd\n\x83t\x83@\x83"
    "C\x83\x8b\x82\xf0\x95\xaa\x8a\x84\x82"
    "\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2"};

// The read-list number of the voice statement that starts at position: 0 with read tracking off
// for this script, and 0 (reported once per run) beyond the 4096 a script can hold.
int MessageNumber(CScript& script, int position) {
  Engine& engine = script.GetEngine();
  if (engine.state->flags[GameState::kNoSaveFlag] != 0) return 0;
  // FindNumber lists an unknown script, and answers 0 when it reaches a free offset before the
  // position; only a full list without the position gives a negative answer.
  const int number = engine.readList.FindNumber(script.ScriptPath(), position);
  if (number >= 0) return number;
  // The flag lives on the engine, so the error appears at most once per run across all scripts.
  if (!engine.voiceLimitReported) {
    engine.voiceLimitReported = true;
    script.ScriptError(Tr(kTooManyVoices), "");
  }
  return 0;
}

// Unread text ends the play modes the settings tie to it.
void StopAtUnread(CScript& script, int number) {
  Engine& engine = script.GetEngine();
  // With mark false, IsRead only asks and marks nothing; a script not yet listed gets added and
  // counts as unread.
  if (!script.IsScenarioMode() || engine.readList.IsRead(script.ScriptPath(), number, false)) return;
  const Settings& settings = engine.settings;
  if (settings.skip.unread) script.SetAutoMode(false);
  if (settings.skip2.unread) script.SetSkipMode(false);
  StopFastForwardAtUnread(script);
}

bool VoiceLine(CScript& script) {
  // This is taken before the token is consumed, so it is the statement's own start, the position
  // the read list and the resume point are keyed by.
  const int position = script.Reader().Position();
  script.ConsumeToken();
  char name[CScript::kParameterCapacity];
  script.ReadParameter(name);
  Engine& engine = script.GetEngine();
  // Fast-forward never runs the `vox` pan, so the camera is set back to the middle at each voice
  // line instead.
  if (script.IsFastForward()) engine.display->SetPan(0);
  const int number = MessageNumber(script, position);
  engine.state->messageNumber = number;
  engine.message.lineNumbered = true;
  GameState::CopyName(engine.state->pendingVoice, name);
  // Only the name and this flag are recorded; this statement plays no sound.
  engine.message.voiceAwaitsLine = true;
  StopAtUnread(script, number);
  // The backlog entry of the line that follows starts here: resuming from it comes back here.
  ClaimResumePoint(engine, position);
  AddPageToLog(script, false, "", false);
  return true;
}

// The camera turns to the standing sprite (layers 1..3) whose picture name begins as the voice
// does, or back to the middle when no sprite on screen speaks with it.
int SpeakerPan(const Engine& engine) {
  const GameState& state = *engine.state;
  // pendingVoice is a fixed array; strnlen bounds the view at its size even when no zero ends it.
  const std::string_view voice(state.pendingVoice, strnlen(state.pendingVoice, sizeof state.pendingVoice));
  if (voice.size() < kPrefixLength) return 0;
  for (int layer = 1; layer <= 3; ++layer) {
    const char* const field = state.layerPicture[layer];
    const std::string_view picture(field, strnlen(field, sizeof state.layerPicture[layer]));
    if (picture.size() >= kPrefixLength &&
        CArcFile::SameMemberName(picture.substr(0, kPrefixLength), voice.substr(0, kPrefixLength))) {
      // Layers are tried in order 1, 2, 3, and the first match wins; a sprite at x = 200 gives a
      // pan target of -200.
      return -engine.sprites->At(SlotOfLayer(layer)).GetX();
    }
  }
  return 0;
}

bool VoiceLineFacingSpeaker(CScript& script) {
  // VoiceLine always returns true, so only fast-forward skips the pan.
  if (!VoiceLine(script) || script.IsFastForward()) return true;
  const Engine& engine = script.GetEngine();
  if (engine.sprites != nullptr) PanCamera(script, SpeakerPan(engine));
  return true;
}

bool ChoiceVoiceLine(CScript& script) {
  const int position = script.Reader().Position();
  script.ConsumeToken();
  Engine& engine = script.GetEngine();
  engine.state->messageNumber = MessageNumber(script, position);
  engine.message.lineNumbered = true;
  ClaimResumePoint(engine, position);
  char count[CScript::kParameterCapacity];
  // The count is read only to move past it.
  script.ReadParameter(count);
  // A choice line carries no voice; unlike VoiceLine, this neither checks for unread text nor
  // opens a backlog page.
  GameState::CopyName(engine.state->pendingVoice, "");
  return true;
}

bool PlayVoiceNow(CScript& script) {
  script.ConsumeToken();
  char name[CScript::kParameterCapacity];
  script.ReadParameter(name);
  Engine& engine = script.GetEngine();
  if (script.IsFastForward()) {
    engine.display->SetPan(0);
    return true;
  }
  // An empty name stops whatever voice is playing.
  if (name[0] == '\0') {
    (*engine.channels)[kVoiceChannel].Release();
  } else {
    PlayVoice(script, false, false, name);
  }
  return true;
}

// A voice is silenced in any of these cases: Ctrl is held, skip mode is on, auto mode is on with
// skip.voice set, the voice volume is 0, voices are switched off, or a backlog replay runs with
// log.voice off and is not forced.
bool VoiceIsSilenced(const Engine& engine, bool fromBacklog, bool forced) {
  const Settings& settings = engine.settings;
  return engine.input.IsHeld(kInputSkip) || engine.skipMode ||
         (engine.autoMode && settings.skip.voice) || settings.volume.voice == 0 ||
         !settings.volume.voOn || (fromBacklog && !settings.log.voice && !forced);
}

}  // namespace

void VoiceSettingsFor(std::string_view voice, const Settings& settings, bool& enabled, int& volume) {
  const int record = CharacterTable::RecordForVoice(CharacterTable::Records(), voice);
  // A voice with no character record, or a record past the ini limit, plays enabled at full volume
  // 255.
  const bool known = record != CharacterTable::kNoRecord && record < CharacterTable::kMaxIniCharacters;
  enabled = !known || settings.charaVoice[record];
  volume = known ? settings.charaVolume[record] : 255;
}

void PlayVoice(CScript& script, bool fromBacklog, bool forced, std::string_view name) {
  Engine& engine = script.GetEngine();
  const char* const field = engine.state->pendingVoice;
  const std::string_view pending(field, strnlen(field, sizeof engine.state->pendingVoice));
  // This check comes before the silencing rules, so a missing file is reported in debug mode even
  // while skipping.
  if (engine.debugMode && !fromBacklog && !pending.empty()) script.CheckFile(SoundPath(pending), false);
  if (VoiceIsSilenced(engine, fromBacklog, forced)) return;
  const std::string_view voice = name.empty() ? pending : name;
  if (voice.empty()) return;
  bool enabled = true;
  int characterVolume = 255;
  VoiceSettingsFor(voice, engine.settings, enabled, characterVolume);
  const std::string path = SoundPath(voice);
  if (!enabled || !script.CheckFile(path, true)) return;
  CDSB& channel = (*engine.channels)[kVoiceChannel];
  // A backlog replay loads at rate 0; a live line loads at the rate in the settings.
  channel.LoadSound(path, fromBacklog ? 0 : engine.settings.voice.rate);
  // For example, character volume 255 with voice volume 200 gives 256 * 200 / 256 = 200, and
  // character volume 127 with voice volume 200 gives 100.
  channel.SetVolume((characterVolume + 1) * engine.settings.volume.voice / 256, true);
  channel.SetPan(0);
  channel.Play(false);
}

void RegisterVoiceStatements(CScript& script) {
  // `vo`, `vol` and `vor` share one handler and behave identically here.
  script.SetStatementHandler("vo", VoiceLine);
  script.SetStatementHandler("vol", VoiceLine);
  script.SetStatementHandler("vor", VoiceLine);
  script.SetStatementHandler("vox", VoiceLineFacingSpeaker);
  script.SetStatementHandler("vo_sel", ChoiceVoiceLine);
  script.SetStatementHandler("vo2", PlayVoiceNow);
}

}  // namespace halcyra
