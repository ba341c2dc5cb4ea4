// A General MIDI synthesizer with a player for Standard MIDI Files (FluidSynth with a SoundFont
// 2 bank), rendered on demand: the file's time advances only as frames are rendered, so a
// headless run hears the same music on every run. The synthesizer lives in the MIDI module
// (libhalcyra-midi.so, FluidSynthMidiSynthesizer), opened by the first Create.
//
// Failure: Create returns null, with the reason in error, when the soundfont cannot be loaded or
// MIDI music is not available (the module or FluidSynth is missing: said the first time only);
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
  virtual ~MidiSynthesizer() = default;

  // Stops what plays (its notes end at once) and starts the file held in bytes (copied). A
  // looping file starts again from its beginning as soon as its last event has played.
  virtual bool Play(const std::uint8_t* bytes, std::size_t size, bool loop,
                    std::string& error) = 0;
  // True while the file has events left (always, for a looping file).
  virtual bool IsPlaying() const = 0;
  // True while the file plays or notes still sound (their release after the file's end).
  virtual bool IsSounding() const = 0;
  // Writes frames of interleaved stereo, full scale +-1.0, moving the file on by that time.
  virtual void Render(float* stereo, std::size_t frames) = 0;
  // Stops the file and ends its notes at once.
  virtual void Stop() = 0;
  // The loudest sample (full scale 1.0) of the loudness reference played on this soundfont at
  // creation: a General MIDI piano's middle C at velocity 100, its first half second.
  virtual float ReferencePeak() const = 0;
};

// The MIDI module's entry point: Create's work, a new synthesizer or null with error set.
using CreateMidiSynthesizerEntry = MidiSynthesizer* (*)(const std::string& soundFont,
                                                        int sampleRate, std::string& error);
inline constexpr char kCreateMidiSynthesizerSymbol[] = "halcyra_create_midi_synthesizer";

}  // namespace halcyra
