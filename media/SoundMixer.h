// Our mixer: adds its sources (the channels' sound buffers, MIDI, a movie's sound) into the
// device's 16-bit stereo stream, each at its own gains and rate, and clips the sum.
//
// Threading: Fill runs on the audio thread with the device lock held; Attach, Detach and
// SetOutputRate are called by the engine thread with the device lock held. Fill allocates
// nothing and takes no lock of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/audio/AudioCallback.h"

namespace halcyra {

class MixSource;

class SoundMixer : public AudioCallback {
 public:
  // Sources that can be attached at once: the seven channels, with room for MIDI and a movie.
  static constexpr std::size_t kMaxBuffers = 16;
  // Frames mixed per pass; a longer request is mixed in several passes.
  static constexpr std::size_t kBlockFrames = 512;

  // Frames per second of the device's stream.
  void SetOutputRate(std::uint32_t rate) { outputRate_ = rate; }
  std::uint32_t OutputRate() const { return outputRate_; }

  // Adds a source (borrowed) to the mix; false when kMaxBuffers are attached already.
  bool Attach(MixSource* source);
  // Takes a source out of the mix; harmless when it is not in it.
  void Detach(MixSource* source);

  void Fill(std::int16_t* frames, std::size_t frameCount) override;

 private:
  std::array<MixSource*, kMaxBuffers> sources_{};
  std::array<std::int32_t, kBlockFrames * 2> accumulator_{};
  std::uint32_t outputRate_ = 44100;
};

}  // namespace halcyra
