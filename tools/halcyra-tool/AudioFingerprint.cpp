/*
 * Reduces interleaved stereo 16-bit sound to a row of coarse blocks, one per fiftieth of a second,
 * each with a loudness step and a zero-crossing count. Of cuts the samples into blocks and hands
 * each to Measure. Text and Parse turn the blocks into and out of hex "level:crossings" cells
 * under a fixed heading line. DifferenceFrom walks the blocks both fingerprints share, reports the
 * first one beyond the tolerance, and then any difference in length.
 */
#include "tools/halcyra-tool/AudioFingerprint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace halcyra {
namespace {

// Parse demands this exact heading, so changing it makes every stored golden text unreadable.
constexpr char kHeading[] = "halcyra audio fingerprint: 50 blocks a second, level:crossings";
constexpr int kBlocksPerLine = 25;
// Level 0 stands for -96 dB and each level adds 3 dB, so full scale (0 dB) is level 32.
constexpr double kDecibelsPerStep = 3.0;
constexpr double kQuietestDecibels = -96.0;  // a 16-bit sample's range
constexpr int kCrossingsPerStep = 4;

}  // namespace

AudioFingerprint::Block AudioFingerprint::Measure(std::span<const std::int16_t> stereo) {
  double energy = 0.0;
  int crossings = 0;
  int previous = 0;
  // Steps over left/right pairs; an odd last sample is skipped.
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
    // The sum of both channels, not their average; in int it peaks at 65534 in size, so it cannot
    // overflow.
    const int mono = stereo[i] + stereo[i + 1];
    energy += static_cast<double>(stereo[i]) * stereo[i] + static_cast<double>(stereo[i + 1]) * stereo[i + 1];
    // Counts a change of sign against the last non-zero value, so runs of zeros do not add
    // crossings; because previous starts at 0, a block whose first frame is negative counts one
    // crossing there.
    crossings += (mono < 0) != (previous < 0) ? 1 : 0;
    if (mono != 0) previous = mono;
  }
  // Divided by the count of single-channel samples, so this is the RMS of one channel's sample; an
  // empty block is silence.
  const double rms = stereo.empty() ? 0.0 : std::sqrt(energy / static_cast<double>(stereo.size()));
  // Below 1 counts as the floor. For example, rms 32768 gives 0 dB and level round(96 / 3) = 32,
  // and rms 1 gives about -90.3 dB and level round(5.7) = 6.
  const double decibels = rms < 1.0 ? kQuietestDecibels : 20.0 * std::log10(rms / 32768.0);
  Block block;
  block.level = static_cast<std::uint8_t>(
      std::clamp(std::lround((decibels - kQuietestDecibels) / kDecibelsPerStep), 0L, 255L));
  // Four crossings make one step, so 100 crossings give 25; the result is capped at 255.
  block.crossings = static_cast<std::uint8_t>(std::min(crossings / kCrossingsPerStep, 255));
  return block;
}

AudioFingerprint AudioFingerprint::Of(std::span<const std::int16_t> stereo, int sampleRate) {
  AudioFingerprint fingerprint;
  // Samples per block across both channels: 44100 / 50 = 882 frames, or 1764 samples. A rate below
  // 50 still gets one frame, and a fraction is dropped, so 11025 gives 220 frames.
  const std::size_t blockSamples = static_cast<std::size_t>(std::max(sampleRate / kBlocksPerSecond, 1)) * 2;
  for (std::size_t start = 0; start < stereo.size(); start += blockSamples) {
    // The last block may be shorter than the rest, which lowers its crossing count.
    fingerprint.blocks_.push_back(Measure(stereo.subspan(start, std::min(blockSamples, stereo.size() - start))));
  }
  return fingerprint;
}

std::string AudioFingerprint::Text() const {
  std::string text = std::string(kHeading) + "\n";
  // "xx:xx" plus its terminator takes 6 bytes, which fits.
  char cell[8];
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    std::snprintf(cell, sizeof cell, "%02x:%02x", blocks_[i].level, blocks_[i].crossings);
    text += cell;
    // A newline follows every 25th cell and the last one, and a space follows the others; an empty
    // fingerprint is just the heading line.
    text += (i + 1) % kBlocksPerLine == 0 || i + 1 == blocks_.size() ? '\n' : ' ';
  }
  return text;
}

bool AudioFingerprint::Parse(std::string_view text, AudioFingerprint& fingerprint) {
  const std::size_t lineEnd = text.find('\n');
  // Text with no newline, or whose first line is not exactly the heading, is refused.
  if (lineEnd == std::string_view::npos || text.substr(0, lineEnd) != kHeading) return false;
  std::istringstream cells{std::string(text.substr(lineEnd + 1))};
  std::string cell;
  // Cleared first; if parsing fails, the fingerprint keeps the cells read before the bad one.
  fingerprint.blocks_.clear();
  // Cells are split on any whitespace, so the way the lines are broken does not matter.
  while (cells >> cell) {
    unsigned level = 0;
    unsigned crossings = 0;
    char end = '\0';
    // A cell must be 5 characters and yield exactly two fields; "1:234" reads 1, then 23, then '4'
    // into end, so sscanf returns 3 and the cell is refused.
    if (cell.size() != 5 || std::sscanf(cell.c_str(), "%2x:%2x%c", &level, &crossings, &end) != 2) {
      return false;
    }
    fingerprint.blocks_.push_back({static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(crossings)});
  }
  return true;
}

std::string AudioFingerprint::Seconds(std::size_t block) {
  char text[32];
  // Block index over 50 blocks a second: block 75 gives "1.50 s".
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(block) / kBlocksPerSecond);
  return text;
}

std::string AudioFingerprint::DifferenceFrom(const AudioFingerprint& golden) const {
  const std::size_t shared = std::min(blocks_.size(), golden.blocks_.size());
  for (std::size_t i = 0; i < shared; ++i) {
    const Block& now = blocks_[i];
    const Block& then = golden.blocks_[i];
    // The uint8_t fields are promoted to int before subtracting, so the difference keeps its sign
    // and abs works.
    if (std::abs(now.level - then.level) > kStepTolerance ||
        std::abs(now.crossings - then.crossings) > kStepTolerance) {
      // Values are shown as golden -> current.
      return "the sound differs from " + Seconds(i) + " on (loudness " + std::to_string(then.level) +
             " -> " + std::to_string(now.level) + ", pitch " + std::to_string(then.crossings) +
             " -> " + std::to_string(now.crossings) + ")";
    }
  }
  // Length is compared only after all shared blocks agree: 100 blocks against a golden 150 gives
  // "lasts 2.00 s where it lasted 3.00 s".
  if (blocks_.size() != golden.blocks_.size()) {
    return "the sound so far lasts " + Seconds(blocks_.size()) + " where it lasted " +
           Seconds(golden.blocks_.size());
  }
  return "";
}

}  // namespace halcyra
