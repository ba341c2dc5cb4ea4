// What a stretch of mixed sound sounds like, coarse enough to survive a rebuild and fine enough
// to notice another voice or a missing effect: per fiftieth of a second its loudness (3 dB
// steps) and how often the wave crosses zero (which follows the pitch).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

class AudioFingerprint {
 public:
  static constexpr int kBlocksPerSecond = 50;
  // Two fingerprints agree while every block's loudness and crossings are within one step.
  static constexpr int kStepTolerance = 1;

  // Of interleaved stereo 16-bit frames played at sampleRate.
  static AudioFingerprint Of(std::span<const std::int16_t> stereo, int sampleRate);
  // The text kept in a golden set, and read back from it (false: not a fingerprint's text).
  std::string Text() const;
  static bool Parse(std::string_view text, AudioFingerprint& fingerprint);
  // Empty when this agrees with golden within the tolerance; else where they first part, in words.
  std::string DifferenceFrom(const AudioFingerprint& golden) const;

 private:
  struct Block {
    std::uint8_t level = 0;
    std::uint8_t crossings = 0;
  };
  static Block Measure(std::span<const std::int16_t> stereo);
  static std::string Seconds(std::size_t block);

  std::vector<Block> blocks_;
};

}  // namespace halcyra
