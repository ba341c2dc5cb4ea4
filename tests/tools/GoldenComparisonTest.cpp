// The comparisons behind halcyra-tool test's checkpoints: a frame within the channel tolerance
// and the share of pixels allowed, the picture of a difference, and the sound's fingerprint,
// which survives its text form and notices another pitch or loudness but not a rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/halcyra-tool/AudioFingerprint.h"
#include "tools/halcyra-tool/FrameComparison.h"

namespace halcyra {
namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 50;  // 5000 pixels: 0.2 % is 10 of them

PngImage Plain(std::uint32_t colour) {
  return PngImage{kWidth, kHeight, std::vector<std::uint32_t>(kWidth * kHeight, colour)};
}

struct FrameCase {
  const char* what;
  std::uint32_t changedColour;
  int changedPixels;
  bool within;
};

// The golden frame is grey 0x808080; some of the new frame's pixels take another colour.
const FrameCase kFrameCases[] = {
    {"every pixel a channel 8 off", 0xFF888080u, kWidth * kHeight, true},
    {"every pixel a channel 9 off", 0xFF808089u, kWidth * kHeight, false},
    {"10 pixels far off: 0.2 %", 0xFFFFFFFFu, 10, true},
    {"11 pixels far off", 0xFFFFFFFFu, 11, false},
};

TEST(FrameComparisonTest, HoldsToTheChannelToleranceAndTheShareOfPixels) {
  const PngImage golden = Plain(0xFF808080u);
  for (const FrameCase& c : kFrameCases) {
    PngImage frame = golden;
    for (int i = 0; i < c.changedPixels; ++i) frame.pixels[static_cast<std::size_t>(i) * 3 % frame.pixels.size()] = c.changedColour;
    const FrameComparison comparison(golden, frame);
    EXPECT_EQ(comparison.Within(), c.within) << c.what << ": " << comparison.Summary();
  }
  PngImage smaller{kWidth, kHeight - 1, std::vector<std::uint32_t>(kWidth * (kHeight - 1), 0xFF808080u)};
  const FrameComparison sizes(golden, smaller);
  EXPECT_FALSE(sizes.Within());
  EXPECT_EQ(sizes.Summary(), "the frame is 100 x 49 where the golden one is 100 x 50");
}

TEST(FrameComparisonTest, ShowsGoldenNewAndTheChangesSideBySide) {
  const PngImage golden = Plain(0xFF808080u);
  PngImage frame = golden;
  frame.pixels[7] = 0xFF00FF00u;
  const PngImage picture = FrameComparison(golden, frame).SideBySide();
  ASSERT_EQ(picture.width, 3 * kWidth);
  ASSERT_EQ(picture.height, kHeight);
  EXPECT_EQ(picture.pixels[7], 0xFF808080u);                // golden
  EXPECT_EQ(picture.pixels[kWidth + 7], 0xFF00FF00u);       // new
  EXPECT_EQ(picture.pixels[2 * kWidth + 7], 0xFFFF0000u);   // changed: red
  EXPECT_EQ(picture.pixels[2 * kWidth + 8], 0xFF202020u);   // unchanged: darkened
}

// Interleaved stereo: a sine of the frequency at the amplitude, for the seconds given.
std::vector<std::int16_t> Tone(double frequency, double amplitude, double seconds) {
  constexpr int kRate = 44100;
  std::vector<std::int16_t> samples;
  for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
    const auto value = static_cast<std::int16_t>(amplitude * std::sin(2.0 * M_PI * frequency * i / kRate));
    samples.push_back(value);
    samples.push_back(value);
  }
  return samples;
}

std::string DifferenceBetween(const std::vector<std::int16_t>& now, const std::vector<std::int16_t>& golden) {
  return AudioFingerprint::Of(now, 44100).DifferenceFrom(AudioFingerprint::Of(golden, 44100));
}

TEST(AudioFingerprintTest, NoticesPitchLoudnessAndLengthButNotARounding) {
  const std::vector<std::int16_t> golden = Tone(440.0, 8000.0, 1.0);
  EXPECT_EQ(DifferenceBetween(Tone(440.0, 8040.0, 1.0), golden), "");
  EXPECT_NE(DifferenceBetween(Tone(660.0, 8000.0, 1.0), golden).find("the sound differs from 0.00 s on"), std::string::npos);
  EXPECT_NE(DifferenceBetween(Tone(440.0, 2000.0, 1.0), golden).find("loudness"), std::string::npos);
  EXPECT_EQ(DifferenceBetween(Tone(440.0, 8000.0, 1.5), golden), "the sound so far lasts 1.50 s where it lasted 1.00 s");
}

TEST(AudioFingerprintTest, ReadsBackItsTextAndRefusesOtherText) {
  const AudioFingerprint fingerprint = AudioFingerprint::Of(Tone(300.0, 5000.0, 0.7), 44100);
  AudioFingerprint read;
  ASSERT_TRUE(AudioFingerprint::Parse(fingerprint.Text(), read));
  EXPECT_EQ(read.Text(), fingerprint.Text());
  EXPECT_EQ(read.DifferenceFrom(fingerprint), "");
  const std::string heading = fingerprint.Text().substr(0, fingerprint.Text().find('\n') + 1);
  for (const std::string& text : {std::string("not a fingerprint\n"), heading + "1f:0 20:03\n", heading + "1f:03x\n", std::string()}) {
    EXPECT_FALSE(AudioFingerprint::Parse(text, read)) << text;
  }
}

}  // namespace
}  // namespace halcyra
