/*
 * Turns virtual time into pulled sound. Open must come first, and Close stops all pumping. Pump
 * converts milliseconds to whole frames and carries the remainder. PumpUntil turns clock readings
 * into Pump durations. PumpFrames pulls through PullBlock, into the capture buffer or into a
 * one-block scratch buffer that is overwritten.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>

namespace halcyra {

bool NullAudioDevice::Open(int sampleRate, AudioCallback& callback) {
  Close();
  // Set before the checks, so a refused Open reports the reason and a successful one clears the
  // earlier error.
  lastError_ = refusal_;
  if (sampleRate <= 0 || !refusal_.empty()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  callback_ = &callback;
  sampleRate_ = sampleRate;
  pumpedFrames_ = 0;
  frameRemainder_ = 0;
  hasPumpTicks_ = false;
  scratch_.assign(kBlockFrames * kChannels, 0);
  return true;
}

void NullAudioDevice::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  callback_ = nullptr;
  sampleRate_ = 0;
}

void NullAudioDevice::Pump(std::uint32_t milliseconds) {
  if (!IsOpen()) return;
  // The remainder is in frames × 1000. At 44100 Hz, ten 1 ms pumps give 44 frames nine times, with
  // the remainder growing by 100 each time, then 45 frames, exactly 441.
  const std::uint64_t scaled = frameRemainder_ + static_cast<std::uint64_t>(milliseconds) *
                                                     static_cast<std::uint64_t>(sampleRate_);
  frameRemainder_ = scaled % 1000;
  PumpFrames(static_cast<std::size_t>(scaled / 1000));
}

void NullAudioDevice::PumpUntil(std::uint32_t now) {
  if (!IsOpen()) return;
  // Unsigned subtraction survives the clock's wrap: readings of 4294967290 and then 6 give 12 ms.
  if (hasPumpTicks_) Pump(now - lastPumpTicks_);
  lastPumpTicks_ = now;
  hasPumpTicks_ = true;
}

void NullAudioDevice::PumpFrames(std::size_t frameCount) {
  if (!IsOpen()) return;
  if (capturing_) {
    const std::size_t start = captured_.size();
    captured_.resize(start + frameCount * kChannels);
    PullBlock(captured_.data() + start, frameCount);
  } else {
    while (frameCount > 0) {
      const std::size_t block = std::min(frameCount, kBlockFrames);
      PullBlock(scratch_.data(), block);
      frameCount -= block;
    }
  }
}

// Calls the callback in blocks of at most kBlockFrames, as a sound card's thread would.
void NullAudioDevice::PullBlock(std::int16_t* frames, std::size_t frameCount) {
  std::lock_guard<std::mutex> lock(mutex_);
  while (frameCount > 0 && callback_ != nullptr) {
    const std::size_t block = std::min(frameCount, kBlockFrames);
    callback_->Fill(frames, block);
    frames += block * kChannels;
    frameCount -= block;
    pumpedFrames_ += block;
  }
}

}  // namespace halcyra
