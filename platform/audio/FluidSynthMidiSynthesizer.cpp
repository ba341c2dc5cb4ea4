#include "platform/audio/FluidSynthMidiSynthesizer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace halcyra {
namespace {

// The library writes its warnings and errors to standard error; ours say what failed instead.
void QuietLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
      fluid_set_log_function(level, nullptr, nullptr);
    }
  });
}

// A Standard MIDI File opens with its "MThd" header chunk of 6 bytes.
bool LooksLikeMidiFile(const std::uint8_t* bytes, std::size_t size) {
  return size >= 14 && std::memcmp(bytes, "MThd", 4) == 0;
}

// The loudness reference: General MIDI program 0 (piano), middle C, velocity 100.
constexpr int kReferenceChannel = 0;
constexpr int kReferenceKey = 60;
constexpr int kReferenceVelocity = 100;
constexpr std::size_t kReferenceBlockFrames = 512;

// The player's loop count for a file that starts again every time it ends.
constexpr int kLoopForever = -1;

}  // namespace

struct FluidSynthMidiSynthesizer::Parts {
  ~Parts() {
    if (player != nullptr) delete_fluid_player(player);
    if (synth != nullptr) delete_fluid_synth(synth);
    if (settings != nullptr) delete_fluid_settings(settings);
  }
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
};

FluidSynthMidiSynthesizer::FluidSynthMidiSynthesizer(std::unique_ptr<Parts> parts)
    : parts_(std::move(parts)) {}

FluidSynthMidiSynthesizer::~FluidSynthMidiSynthesizer() = default;

std::unique_ptr<FluidSynthMidiSynthesizer> FluidSynthMidiSynthesizer::Create(
    const std::string& soundFont, int sampleRate, std::string& error) {
  QuietLibraryLog();
  auto parts = std::make_unique<Parts>();
  parts->settings = new_fluid_settings();
  if (parts->settings == nullptr) {
    error = "the MIDI synthesizer cannot be started";
    return nullptr;
  }
  fluid_settings_setnum(parts->settings, "synth.sample-rate", sampleRate);
  // The file's time follows the rendered frames, not the wall clock, and no thread is started.
  fluid_settings_setstr(parts->settings, "player.timing-source", "sample");
  fluid_settings_setint(parts->settings, "synth.cpu-cores", 1);
  // Chorus and reverb together cost more than half the synthesis time, and the engine must stay
  // well ahead of real time on a shared core; the dry sound is the General MIDI instruments'.
  fluid_settings_setint(parts->settings, "synth.chorus.active", 0);
  fluid_settings_setint(parts->settings, "synth.reverb.active", 0);
  parts->synth = new_fluid_synth(parts->settings);
  if (parts->synth == nullptr) {
    error = "the MIDI synthesizer cannot be started";
    return nullptr;
  }
  if (!fluid_is_soundfont(soundFont.c_str()) ||
      fluid_synth_sfload(parts->synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    error = "the soundfont " + soundFont + " cannot be loaded";
    return nullptr;
  }
  std::unique_ptr<FluidSynthMidiSynthesizer> synthesizer(
      new FluidSynthMidiSynthesizer(std::move(parts)));
  synthesizer->MeasureReferencePeak(sampleRate);
  return synthesizer;
}

// Soundfonts differ in loudness by tens of decibels; one note measured on each lets the player
// bring every soundfont to the same level.
void FluidSynthMidiSynthesizer::MeasureReferencePeak(int sampleRate) {
  fluid_synth_t* synth = parts_->synth;
  fluid_synth_program_change(synth, kReferenceChannel, 0);
  fluid_synth_noteon(synth, kReferenceChannel, kReferenceKey, kReferenceVelocity);
  std::vector<float> block(kReferenceBlockFrames * 2);
  float peak = 0.0f;
  for (int rendered = 0; rendered < sampleRate / 2;
       rendered += static_cast<int>(kReferenceBlockFrames)) {
    Render(block.data(), kReferenceBlockFrames);
    for (float sample : block) peak = std::max(peak, std::fabs(sample));
  }
  SilenceAndReset();
  referencePeak_ = peak;
}

bool FluidSynthMidiSynthesizer::Play(const std::uint8_t* bytes, std::size_t size, bool loop,
                                     std::string& error) {
  if (!LooksLikeMidiFile(bytes, size)) {
    error = "not a Standard MIDI File";
    return false;
  }
  Stop();
  parts_->player = new_fluid_player(parts_->synth);
  if (parts_->player == nullptr || fluid_player_add_mem(parts_->player, bytes, size) != FLUID_OK ||
      fluid_player_set_loop(parts_->player, loop ? kLoopForever : 1) != FLUID_OK ||
      fluid_player_play(parts_->player) != FLUID_OK) {
    error = "the MIDI player cannot start the file";
    return false;
  }
  return true;
}

// The library's player can stay "playing" after the last event of a file it plays on the sample
// timer; the file has ended once its position passed its length. The length is 0 until the
// first rendered block has loaded the file.
bool FluidSynthMidiSynthesizer::IsPlaying() const {
  fluid_player_t* player = parts_->player;
  if (player == nullptr || fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) return false;
  const int length = fluid_player_get_total_ticks(player);
  return length == 0 || fluid_player_get_current_tick(player) < length;
}

bool FluidSynthMidiSynthesizer::IsSounding() const {
  return IsPlaying() || fluid_synth_get_active_voice_count(parts_->synth) > 0;
}

void FluidSynthMidiSynthesizer::Stop() {
  if (parts_->player != nullptr) {
    delete_fluid_player(parts_->player);
    parts_->player = nullptr;
  }
  SilenceAndReset();
}

// In this order: a reset after the sounds are off brings the notes back in their release.
void FluidSynthMidiSynthesizer::SilenceAndReset() {
  fluid_synth_system_reset(parts_->synth);
  fluid_synth_all_sounds_off(parts_->synth, -1);
}

void FluidSynthMidiSynthesizer::Render(float* stereo, std::size_t frames) {
  fluid_synth_write_float(parts_->synth, static_cast<int>(frames), stereo, 0, 2, stereo, 1, 2);
}

}  // namespace halcyra

extern "C" halcyra::MidiSynthesizer* halcyra_create_midi_synthesizer(const std::string& soundFont,
                                                                     int sampleRate,
                                                                     std::string& error) {
  return halcyra::FluidSynthMidiSynthesizer::Create(soundFont, sampleRate, error).release();
}
