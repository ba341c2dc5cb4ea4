// The MIDI synthesizer on FluidSynth, built into the MIDI module (libhalcyra-midi.so) with the
// module's entry point, so that only the module links FluidSynth.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/MidiSynthesizer.h"

namespace halcyra {

class FluidSynthMidiSynthesizer final : public MidiSynthesizer {
 public:
  static std::unique_ptr<FluidSynthMidiSynthesizer> Create(const std::string& soundFont,
                                                           int sampleRate, std::string& error);
  ~FluidSynthMidiSynthesizer() override;
  FluidSynthMidiSynthesizer(const FluidSynthMidiSynthesizer&) = delete;
  FluidSynthMidiSynthesizer& operator=(const FluidSynthMidiSynthesizer&) = delete;

  bool Play(const std::uint8_t* bytes, std::size_t size, bool loop,
            std::string& error) override;
  bool IsPlaying() const override;
  bool IsSounding() const override;
  void Render(float* stereo, std::size_t frames) override;
  void Stop() override;
  float ReferencePeak() const override { return referencePeak_; }

 private:
  struct Parts;
  explicit FluidSynthMidiSynthesizer(std::unique_ptr<Parts> parts);
  void MeasureReferencePeak(int sampleRate);
  // Ends every note at once and puts the channels back to their defaults.
  void SilenceAndReset();

  std::unique_ptr<Parts> parts_;
  float referencePeak_ = 0.0f;
};

}  // namespace halcyra
