#include "scenario/MediaCommands.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/CDS.h"
#include "media/MidiPlayer.h"
#include "media/MovieSound.h"
#include "platform/Platform.h"
#include "platform/codecs/MovieDecoder.h"
#include "platform/files/FileSystem.h"
#include "platform/text/EngineLanguage.h"
#include "scenario/KeyWait.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptHost.h"

namespace halcyra {
namespace {

constexpr CatalogueKey kMciError{
    "\x82\x6c\x82\x62\x82\x68\x83\x47\x83\x89\x81\x5b"};  // ＭＣＩエラー
constexpr char kMciErrorName[] = "MCIError";
constexpr int kMovieOpenStep = 9747;
constexpr int kMoviePlayStep = 9768;
constexpr int kMidiOpenStep = 9872;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr std::uint32_t kMovieStepMilliseconds = 16;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::size_t kSoundChunkFrames = 4096;

constexpr char kConvertMovie[] =
    "convert it with `ffmpeg -i IN -c:v mpeg1video -q:v 4 -c:a mp2 OUT.mpg`";
constexpr char kExportMidi[] = "export it again from the music program as a Standard MIDI File";

void ReportMciError(CScript& script, int step, std::string_view path, std::string_view text) {
  script.ScriptErrorAt(Tr(kMciError), path, kMciErrorName, step, text);
}

// What is wrong, with the library's own reason in brackets, and what to do.
std::string Explained(std::string_view what, std::string_view reason, std::string_view remedy) {
  return std::string(what) + " (" + std::string(reason) + "): " + std::string(remedy);
}

// A movie on the screen and in the mix, from its first picture to its end.
class MoviePlayback {
 public:
  MoviePlayback(CScript& script, MovieDecoder& decoder)
      : script_(script),
        engine_(script.GetEngine()),
        decoder_(decoder),
        shown_(kScreenWidth * kScreenHeight, kOpaqueBlack),
        next_(kScreenWidth * kScreenHeight),
        soundChunk_(kSoundChunkFrames * 2) {
    CDS* device = engine_.sound.get();
    if (device != nullptr && device->IsReady() && decoder_.HasSound()) {
      sound_ = std::make_unique<MovieSound>(device->Output(), device->Mixer());
    }
    pending_ = decoder_.NextPicture(next_.data(), nextTime_);
    showedAnything_ = pending_;
  }

  // Shows the movie until it ends, the player clicks, a return to the title is asked for or
  // the window closes. Each step shows the picture due at the step's time on the platform's
  // clock, so a headless run shows the same pictures at the same frames every time.
  void Run() {
    Platform& platform = script_.GetPlatform();
    const std::uint32_t start = platform.Ticks();
    while (script_.Poll()) {
      ShowPicturesUntil(platform.Ticks() - start);
      FeedSound();
      platform.PresentFrame(shown_.data(), kScreenWidth, kScreenHeight, kScreenWidth);
      engine_.moviePicture = shown_;
      if (PlayerEndsIt() || script_.IsTitleRequested() || HasEnded()) break;
      platform.Sleep(kMovieStepMilliseconds);
    }
    engine_.moviePicture = {};
  }

  // Nothing could be decoded at all: the file is broken past its header.
  bool DecodedNothing() const { return !showedAnything_ && !heardAnything_; }

 private:
  void ShowPicturesUntil(std::int64_t elapsed) {
    while (pending_ && nextTime_ <= elapsed) {
      shown_.swap(next_);
      pending_ = decoder_.NextPicture(next_.data(), nextTime_);
    }
  }

  // Tops the mix's ring up with decoded sound.
  void FeedSound() {
    if (sound_ == nullptr) return;
    std::size_t room = sound_->Room();
    while (room > 0) {
      const std::size_t taken =
          decoder_.TakeSound(soundChunk_.data(), std::min(room, kSoundChunkFrames));
      if (taken == 0) return;
      heardAnything_ = true;
      sound_->Push(soundChunk_.data(), taken);
      room -= taken;
    }
  }

  // A latched click or key, or the left button held down over the window.
  bool PlayerEndsIt() const {
    const InputState& input = engine_.input;
    const int x = script_.MouseX();
    const int y = script_.MouseY();
    const bool overWindow = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
    return input.IsLatched(kInputAdvance) || (input.IsHeld(kInputLeftButton) && overWindow);
  }

  // The pictures have all been shown and the sound (when there is a mix to hear it) played.
  bool HasEnded() const {
    const bool soundDone =
        sound_ == nullptr || (decoder_.AtSoundEnd() && sound_->Queued() == 0);
    return !pending_ && soundDone;
  }

  CScript& script_;
  Engine& engine_;
  MovieDecoder& decoder_;
  std::vector<std::uint32_t> shown_;
  std::vector<std::uint32_t> next_;
  std::vector<std::int16_t> soundChunk_;
  std::unique_ptr<MovieSound> sound_;
  std::int64_t nextTime_ = 0;
  bool pending_ = false;
  bool showedAnything_ = false;
  bool heardAnything_ = false;
};

// The music (MIDI too) stops for good and every channel but the ambient loop falls silent.
void SilenceForMovie(Engine& engine) {
  GameState::CopyName(engine.state->music, "");
  if (engine.sound != nullptr) engine.sound->Midi().Stop();
  if (engine.channels == nullptr) return;
  for (int channel : {SoundChannels::kMusic, SoundChannels::kVoice, SoundChannels::kEffect,
                      SoundChannels::kSystem, SoundChannels::kSecondEffect}) {
    (*engine.channels)[channel].Release();
  }
}

void PlayMovie(CScript& script, const std::string& path) {
  std::string error;
  const std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open(
      HostPath(path), kScreenWidth, kScreenHeight, CDS::kSampleRate, error);
  // Without a decoder and without a reason, movies were already told to be unavailable.
  if (decoder == nullptr) {
    if (!error.empty()) {
      ReportMciError(script, kMovieOpenStep, path,
                     Explained("the movie cannot be opened", error, kConvertMovie));
    }
    return;
  }
  MoviePlayback playback(script, *decoder);
  script.Host().SetNoPaint(true);
  playback.Run();
  script.Host().SetNoPaint(false);
  // The click that ended the movie must not also answer the next wait.
  script.GetEngine().input.ClearInput(0, true);
  script.RequestRedraw();
  if (playback.DecodedNothing()) {
    const std::string reason =
        decoder->LastError().empty() ? "no picture or sound decodes" : decoder->LastError();
    ReportMciError(script, kMoviePlayStep, path,
                   Explained("the movie holds nothing that can be shown", reason, kConvertMovie));
  }
}

bool Movie(CScript& script) {
  script.ConsumeToken();
  char name[CScript::kParameterCapacity] = "";
  script.ReadParameter(name);
  Engine& engine = script.GetEngine();
  if (engine.settings.movie.play == 0) return true;
  StopFastForward(script);
  script.SetSkipMode(false);
  const std::string path = MoviePath(name);
  if (!script.CheckFile(path, true)) return true;
  SilenceForMovie(engine);
  PlayMovie(script, path);
  return true;
}

// A MIDI file that cannot be played is reported and passed over: the music is only missing.
bool StartMidi(CScript& script, bool loop) {
  script.ConsumeToken();
  char name[CScript::kParameterCapacity] = "";
  script.ReadParameter(name);
  if (script.IsFastForward()) return true;
  const std::string path = std::string(name) + ".mid";
  if (!script.CheckFile(path, false)) return true;
  Engine& engine = script.GetEngine();
  if (engine.sound == nullptr || !engine.sound->IsReady()) return true;
  std::string bytes;
  if (!ReadWholeFile(HostPath(path), bytes)) {
    ReportMciError(script, kMidiOpenStep, path,
                   "the MIDI file cannot be read: check that it is readable");
    return true;
  }
  std::string error;
  const MidiPlayer::Result result =
      engine.sound->Midi().Start(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                 bytes.size(), loop, engine.settings.midi.soundFont, error);
  if (result == MidiPlayer::Result::kNoSoundFont) {
    ReportMciError(script, kMidiOpenStep, path,
                   error + "; MIDI stays silent: install timgm6mb-soundfont, or name an "
                           "installed soundfont with SoundFont= under [Midi] in the settings");
  } else if (result == MidiPlayer::Result::kBadFile) {
    ReportMciError(script, kMidiOpenStep, path,
                   Explained("the MIDI file cannot be played", error, kExportMidi));
  }
  // It plays at the music's level from its first sound.
  if (engine.upkeep != nullptr) engine.upkeep->SetMidiLevel();
  return true;
}

// Music loops, as `bgm1` does; the second form plays once, as `bgm2` does.
bool Midi(CScript& script) { return StartMidi(script, true); }
bool MidiOnce(CScript& script) { return StartMidi(script, false); }

}  // namespace

std::string MoviePath(std::string_view name) {
  std::string path(name);
  if (path.find('.') == std::string::npos) path += ".mpg";
  return path;
}

void RegisterMediaStatements(CScript& script) {
  script.SetStatementHandler("movie", Movie);
  script.SetStatementHandler("midi", Midi);
  script.SetStatementHandler("midi2", MidiOnce);
}

}  // namespace halcyra
