// Plays a Standard MIDI File into our mixer through the platform's General MIDI synthesizer
// (MidiSynthesizer), at the device's rate, looping from its end straight back to its start as
// WAVE music does, or once to its end. A new file replaces the one playing. The synthesizer and its soundfont are loaded on first use and kept (loaded again only
// for another soundfont).
//
// MIDI is music: it takes the music channel's volume (0..255, CDSB's scale), pan, fade and stop,
// set by the sound upkeep and the music commands. Its loudness is matched to WAVE music: every
// soundfont is scaled so that the reference note (MidiSynthesizer::ReferencePeak, a piano's
// middle C at velocity 100) peaks at kReferencePeak, the peak of a sine at -12 dBFS, before the
// volume applies.
//
// Real pieces written for louder synthesizers peak well above that reference: played at full
// volume they would pass the mix's full scale. A limiter holds the music's peaks at kCeiling
// (-1 dBFS): a peak above it lowers the gain at once, exactly to the ceiling, and the gain comes
// back over kReleaseSeconds. Below the ceiling (at the default volume, every piece we measured)
// the music passes unchanged, so the loudness match with WAVE music holds.
//
// Failure: Start says why it did not start (kNoSoundFont: the soundfont cannot be loaded, so
// MIDI stays silent; kBadFile: the bytes are no whole MIDI file) with the reason in error; the
// file is checked whole before anything changes, so what played before goes on.
//
// Ownership: the device and mixer are borrowed and must outlive the player (CDS owns it).
// Threading: Start and IsPlaying on the engine thread; MixInto on the audio thread with the
// device lock held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/MixSource.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MidiSynthesizer.h"

namespace halcyra {

class SoundMixer;

class MidiPlayer : public MixSource {
 public:
  // kNoSoundFont is given the first time a soundfont fails to load, kStillNoSoundFont after
  // that, so the caller tells the player once.
  enum class Result { kStarted, kNoSoundFont, kStillNoSoundFont, kBadFile };
  // -12 dBFS on the synthesizer's full scale of 1.0.
  static constexpr float kReferencePeak = 0.25119f;
  // The limiter's ceiling on the mix's 16-bit scale: -1 dBFS of 32767.
  static constexpr float kCeiling = 29204.0f;
  // How long the limited gain takes to come back most of the way (its time constant).
  static constexpr float kReleaseSeconds = 0.3f;

  MidiPlayer(AudioDevice& device, SoundMixer& mixer);
  ~MidiPlayer() override;
  MidiPlayer(const MidiPlayer&) = delete;
  MidiPlayer& operator=(const MidiPlayer&) = delete;

  // Starts a file (its whole bytes, copied) from its beginning with the soundfont at soundFont;
  // a looping file plays until it is stopped or replaced.
  Result Start(const std::uint8_t* file, std::size_t size, bool loop,
               const std::string& soundFont, std::string& error);
  // True from Start until the file's last event has played (until Stop for a looping file).
  bool IsPlaying() const;
  // Stops the file; its notes end at once, and any fade with them.
  void Stop();

  // The music channel's volume (0..255) and pan (hundredths of a decibel, SoundBuffer's scale).
  void SetVolume(int volume);
  void SetPan(int hundredths);
  int GetVolume() const { return volume_; }
  // Starts a fade at level (0..255), or at the volume it has now when that is lower, changed by
  // step on every UpdateFade; at 0 the file stops. Nothing happens while nothing plays.
  void StartFade(int level, int step);
  // One step of the fade; nothing without one.
  void UpdateFade();
  bool IsFading() const { return fadeStep_ != 0; }

  void MixInto(std::int32_t* accumulator, std::size_t frames, std::uint32_t outputRate) override;

 private:
  bool LoadSynthesizer(const std::string& soundFont, std::string& error);
  // Recomputes the sides' factors; with the device lock held.
  void UpdateGains();
  // Brings one frame's sides under the ceiling, moving the limiter's gain on by one frame.
  void Limit(float& left, float& right);

  AudioDevice& device_;
  SoundMixer& mixer_;
  std::unique_ptr<MidiSynthesizer> synthesizer_;  // guarded by the device lock once attached
  std::string soundFont_;                         // the loaded synthesizer's soundfont
  std::string failedSoundFont_;                   // the last soundfont that failed to load
  std::uint32_t synthesizerRate_ = 0;
  std::vector<float> block_;                      // one mixer block of synthesized frames
  bool attached_ = false;
  int volume_ = 255;
  int pan_ = 0;
  int fadeLevel_ = 0;
  int fadeStep_ = 0;
  // Guarded by the device lock: synthesizer samples to the mixer's 16-bit scale, per side.
  float gainLeft_ = 0.0f;
  float gainRight_ = 0.0f;
  // The limiter: its gain now (1 = unchanged) and its share of the way back to 1 per frame.
  float limiterGain_ = 1.0f;
  float limiterRelease_ = 0.0f;
};

}  // namespace halcyra
