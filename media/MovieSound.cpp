/*
 * Keeps a fixed ring of kCapacityFrames decoded stereo frames, two int16 values per frame, that
 * the engine thread fills and the audio thread drains. Every engine-side call takes the device
 * lock. MixInto runs with that lock already held, so first_ and count_ are never changed by both
 * threads at once. The oldest frame sits at first_, and new frames go count_ frames after it,
 * wrapping modulo the capacity.
 */
#include "media/MovieSound.h"

#include <algorithm>

#include "media/SoundMixer.h"

namespace halcyra {

MovieSound::MovieSound(AudioDevice& device, SoundMixer& mixer)
    : device_(device), mixer_(mixer), ring_(kCapacityFrames * 2) {
  AudioDevice::ScopedLock lock(device_);
  // Attach can fail when the mixer has no room; attached_ then stays false, so Room reports 0.
  attached_ = mixer_.Attach(this);
}

MovieSound::~MovieSound() {
  AudioDevice::ScopedLock lock(device_);
  mixer_.Detach(this);
}

std::size_t MovieSound::Room() const {
  AudioDevice::ScopedLock lock(device_);
  // An object left out of the mix reports no room, so the engine has no reason to queue frames
  // that would never play.
  return attached_ ? kCapacityFrames - count_ : 0;
}

std::size_t MovieSound::Queued() const {
  AudioDevice::ScopedLock lock(device_);
  return count_;
}

// Copies in at most two runs: up to the ring's end, then from its start.
void MovieSound::Push(const std::int16_t* frames, std::size_t count) {
  AudioDevice::ScopedLock lock(device_);
  count = std::min(count, kCapacityFrames - count_);
  // Worked example: with first_ = 44000 and count_ = 200, writing starts at frame (44200 % 44100)
  // = 100.
  std::size_t at = (first_ + count_) % kCapacityFrames;
  std::size_t done = 0;
  while (done < count) {
    const std::size_t run = std::min(count - done, kCapacityFrames - at);
    std::copy_n(frames + done * 2, run * 2, ring_.begin() + static_cast<std::ptrdiff_t>(at * 2));
    done += run;
    at = (at + run) % kCapacityFrames;
  }
  count_ += count;
}

void MovieSound::MixInto(std::int32_t* accumulator, std::size_t frames, std::uint32_t) {
  std::size_t done = 0;
  // Only queued frames are added; the rest of the block gets nothing added, which plays as
  // silence. The rate argument is ignored, because the frames are taken to be at the device's rate
  // already.
  const std::size_t wanted = std::min(frames, count_);
  while (done < wanted) {
    const std::size_t run = std::min(wanted - done, kCapacityFrames - first_);
    const std::int16_t* from = ring_.data() + first_ * 2;
    std::int32_t* to = accumulator + done * 2;
    // The samples are added raw, with no volume or pan.
    for (std::size_t i = 0; i < run * 2; ++i) to[i] += from[i];
    done += run;
    first_ = (first_ + run) % kCapacityFrames;
  }
  count_ -= wanted;
}

}  // namespace halcyra
