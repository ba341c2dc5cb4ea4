// A movie's sound on our mixer: a ring of decoded 16-bit stereo frames at the device's rate,
// filled by the engine as the movie plays and drained by the mixer. When the ring runs dry the
// mix gets silence until more comes.
//
// Ownership: the device and mixer are borrowed and must outlive this object; it is in the mix
// from construction (when the mixer has room) to destruction.
// Threading: Room, Push and Queued on the engine thread (they take the device lock); MixInto on
// the audio thread with the lock held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/MixSource.h"
#include "platform/audio/AudioDevice.h"

namespace halcyra {

class SoundMixer;

class MovieSound : public MixSource {
 public:
  static constexpr std::size_t kCapacityFrames = 44100;

  MovieSound(AudioDevice& device, SoundMixer& mixer);
  ~MovieSound() override;
  MovieSound(const MovieSound&) = delete;
  MovieSound& operator=(const MovieSound&) = delete;

  // Frames that Push takes now.
  std::size_t Room() const;
  // Frames waiting to be played.
  std::size_t Queued() const;
  // Appends up to Room() frames (interleaved stereo); more are dropped.
  void Push(const std::int16_t* frames, std::size_t count);

  void MixInto(std::int32_t* accumulator, std::size_t frames, std::uint32_t outputRate) override;

 private:
  AudioDevice& device_;
  SoundMixer& mixer_;
  std::vector<std::int16_t> ring_;
  std::size_t first_ = 0;  // frame index of the oldest queued frame
  std::size_t count_ = 0;  // queued frames
  bool attached_ = false;
};

}  // namespace halcyra
