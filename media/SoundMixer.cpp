/*
 * Mixes the attached sources into interleaved 16-bit stereo, kBlockFrames at a time, summing into
 * 32-bit integers before clipping.
 */
#include "media/SoundMixer.h"

#include <algorithm>

#include "media/MixSource.h"

namespace halcyra {

bool SoundMixer::Attach(MixSource* source) {
  // Takes the first empty slot, including one left empty by Detach.
  for (MixSource*& slot : sources_) {
    if (slot == nullptr) {
      slot = source;
      return true;
    }
  }
  return false;
}

void SoundMixer::Detach(MixSource* source) {
  for (MixSource*& slot : sources_) {
    // Clears every slot holding source, not just the first.
    if (slot == source) slot = nullptr;
  }
}

void SoundMixer::Fill(std::int16_t* frames, std::size_t frameCount) {
  while (frameCount > 0) {
    const std::size_t block = std::min(frameCount, kBlockFrames);
    std::fill_n(accumulator_.begin(), block * 2, 0);
    for (MixSource* source : sources_) {
      if (source != nullptr) source->MixInto(accumulator_.data(), block, outputRate_);
    }
    for (std::size_t i = 0; i < block * 2; ++i) {
      // 32-bit sums let loud sources add up without wrapping; two sources at 30000 sum to 60000,
      // which clips to 32767.
      frames[i] = static_cast<std::int16_t>(std::clamp(accumulator_[i], -32768, 32767));
    }
    frames += block * 2;
    frameCount -= block;
  }
}

}  // namespace halcyra
