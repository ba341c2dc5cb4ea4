// Plays a Standard MIDI File into our mixer through the platform's General MIDI synthesizer
// (MidiSynthesizer), at the device's rate, until the file ends. A new file replaces the one
// playing. The synthesizer and its soundfont are loaded on first use and kept (loaded again only
// for another soundfont).
//
// Failure: Start says why it did not start (kNoSoundFont: the soundfont cannot be loaded, so
// MIDI stays silent; kBadFile: the bytes are no MIDI file) with the reason in error; what played
// before goes on.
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
#include "platform/AudioDevice.h"
#include "platform/MidiSynthesizer.h"

namespace halcyra {

class SoundMixer;

class MidiPlayer : public MixSource {
 public:
  // kNoSoundFont is given the first time a soundfont fails to load, kStillNoSoundFont after
  // that, so the caller tells the player once.
  enum class Result { kStarted, kNoSoundFont, kStillNoSoundFont, kBadFile };

  MidiPlayer(AudioDevice& device, SoundMixer& mixer);
  ~MidiPlayer() override;
  MidiPlayer(const MidiPlayer&) = delete;
  MidiPlayer& operator=(const MidiPlayer&) = delete;

  // Starts a file (its whole bytes, copied) from its beginning with the soundfont at soundFont.
  Result Start(const std::uint8_t* file, std::size_t size, const std::string& soundFont,
               std::string& error);
  // True from Start until the file's last event has played.
  bool IsPlaying() const;

  void MixInto(std::int32_t* accumulator, std::size_t frames, std::uint32_t outputRate) override;

 private:
  bool LoadSynthesizer(const std::string& soundFont, std::string& error);

  AudioDevice& device_;
  SoundMixer& mixer_;
  std::unique_ptr<MidiSynthesizer> synthesizer_;  // guarded by the device lock once attached
  std::string soundFont_;                         // the loaded synthesizer's soundfont
  std::string failedSoundFont_;                   // the last soundfont that failed to load
  std::uint32_t synthesizerRate_ = 0;
  std::vector<float> block_;                      // one mixer block of synthesized frames
  bool attached_ = false;
};

}  // namespace halcyra
