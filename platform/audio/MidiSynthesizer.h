// A General MIDI synthesizer with a player for Standard MIDI Files (FluidSynth with a SoundFont
// 2 bank), rendered on demand: the file's time advances only as frames are rendered, so a
// headless run hears the same music on every run.
//
// Failure: Create returns null, with the reason in error, when the soundfont cannot be loaded;
// Play is false, with the reason, for bytes that are no MIDI file.
// Threading: one thread at a time. Create and Play allocate; Render does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace halcyra {

class MidiSynthesizer {
 public:
  static std::unique_ptr<MidiSynthesizer> Create(const std::string& soundFont, int sampleRate,
                                                 std::string& error);
  ~MidiSynthesizer();
  MidiSynthesizer(const MidiSynthesizer&) = delete;
  MidiSynthesizer& operator=(const MidiSynthesizer&) = delete;

  // Stops what plays (its notes end at once) and starts the file held in bytes (copied).
  bool Play(const std::uint8_t* bytes, std::size_t size, std::string& error);
  // True while the file has events left.
  bool IsPlaying() const;
  // True while the file plays or notes still sound (their release after the file's end).
  bool IsSounding() const;
  // Writes frames of interleaved stereo, full scale +-1.0, moving the file on by that time.
  void Render(float* stereo, std::size_t frames);
  // Stops the file and ends its notes at once.
  void Stop();
  // The loudest sample (full scale 1.0) of the loudness reference played on this soundfont at
  // creation: a General MIDI piano's middle C at velocity 100, its first half second.
  float ReferencePeak() const { return referencePeak_; }

 private:
  struct Parts;
  explicit MidiSynthesizer(std::unique_ptr<Parts> parts);
  void MeasureReferencePeak(int sampleRate);
  // Ends every note at once and puts the channels back to their defaults.
  void SilenceAndReset();

  std::unique_ptr<Parts> parts_;
  float referencePeak_ = 0.0f;
};

}  // namespace halcyra
