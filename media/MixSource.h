// Something our mixer adds into the device's stream: a channel's sound buffer, the MIDI
// synthesizer, a movie's sound.
//
// Threading: MixInto runs on the audio thread with the device lock held; it allocates nothing
// and takes no lock of its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace halcyra {

class MixSource {
 public:
  virtual ~MixSource() = default;
  // Adds frames of sound at outputRate (frames per second) to accumulator (interleaved stereo,
  // 2 * frames values on the 16-bit scale) and moves on by that much.
  virtual void MixInto(std::int32_t* accumulator, std::size_t frames,
                       std::uint32_t outputRate) = 0;
};

}  // namespace halcyra
