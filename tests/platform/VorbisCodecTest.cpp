/*
 * Round-trips audio through the Vorbis encoder and VorbisDecoder, using the soundtest helpers that
 * build tones and noise and encode or decode whole streams. The tests check that channel count,
 * sample rate and frame count survive the trip, that decoding in pieces and after a seek gives the
 * same samples as one whole decode, that input which is no Vorbis stream or whose header is cut is
 * refused with an error, that a truncated stream reports fewer frames, and that the encoder
 * repeats itself byte for byte and refuses three channels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/codecs/VorbisDecoder.h"
#include "platform/codecs/VorbisEncoder.h"
#include "tests/media/SoundTestSupport.h"

namespace halcyra {
namespace {

using soundtest::DecodeVorbis;
using soundtest::EncodeVorbis;
using soundtest::Noise;
using soundtest::Tone;

// Signal-to-noise ratio in decibels of decoded against original.
double SignalToNoise(const std::vector<std::int16_t>& original,
                     const std::vector<std::int16_t>& decoded) {
  // Sums squared original samples and squared differences over the shorter buffer, then gives
  // 10·log10(signal/noise); 20 dB means the noise energy is one hundredth of the signal. A perfect
  // decode gives zero noise and an infinite ratio, which still passes a greater-than check.
  double signal = 0.0;
  double noise = 0.0;
  for (std::size_t i = 0; i < original.size() && i < decoded.size(); ++i) {
    signal += static_cast<double>(original[i]) * original[i];
    const double difference = static_cast<double>(original[i]) - decoded[i];
    noise += difference * difference;
  }
  return 10.0 * std::log10(signal / noise);
}

TEST(VorbisCodecTest, RoundTripKeepsLayoutLengthAndSound) {
  struct Case {
    int channels;
    int rate;
  };
  for (const Case& c : {Case{1, 22050}, Case{2, 44100}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " ch " + std::to_string(c.rate) + " Hz");
    // One and a half seconds: 33,075 frames at 22050 Hz, 66,150 at 44100 Hz.
    const std::size_t frames = static_cast<std::size_t>(c.rate) * 3 / 2;
    const std::vector<std::int16_t> tone = Tone(440.0, 20000.0, frames, c.rate, c.channels);
    const std::vector<std::uint8_t> stream = EncodeVorbis(tone, c.channels, c.rate);
    VorbisDecoder decoder;
    ASSERT_TRUE(decoder.Open(stream.data(), stream.size())) << decoder.LastError();
    EXPECT_EQ(decoder.Channels(), c.channels);
    EXPECT_EQ(decoder.SampleRate(), c.rate);
    EXPECT_EQ(decoder.TotalFrames(), static_cast<std::int64_t>(frames));
    // The buffer holds 64 samples more than the tone and the request asks for 32 frames more, so
    // for stereo the extra request fits exactly and an overlong decode would show in got rather
    // than overrun.
    std::vector<std::int16_t> decoded(tone.size() + 64, 0);
    std::size_t got = 0;
    ASSERT_TRUE(decoder.Decode(decoded.data(), frames + 32, got));
    EXPECT_EQ(got, frames);
    // got counts frames, so the kept sample count is got times the channel count.
    decoded.resize(got * c.channels);
    EXPECT_GT(SignalToNoise(tone, decoded), 20.0);
  }
}

TEST(VorbisCodecTest, PiecewiseDecodingAndSeekingGiveTheSameSamples) {
  const std::vector<std::int16_t> tone = Tone(1000.0, 16000.0, 44100, 44100, 2);
  const std::vector<std::uint8_t> stream = EncodeVorbis(tone, 2, 44100);
  const std::vector<std::int16_t> whole = DecodeVorbis(stream);
  ASSERT_EQ(whole.size(), tone.size());

  VorbisDecoder decoder;
  ASSERT_TRUE(decoder.Open(stream.data(), stream.size()));
  std::vector<std::int16_t> pieces;
  std::vector<std::int16_t> piece(2 * 777);
  // got starts at 1 only to enter the loop, which ends when a call returns zero frames; each piece
  // adds 2 * got samples because the tone is stereo.
  for (std::size_t got = 1; got > 0;) {
    ASSERT_TRUE(decoder.Decode(piece.data(), 777, got));
    pieces.insert(pieces.end(), piece.begin(),
                  piece.begin() + static_cast<std::ptrdiff_t>(2 * got));
  }
  EXPECT_EQ(pieces, whole);

  // Frame 30000 of interleaved stereo starts at sample 60000, so 500 frames read there must equal
  // samples 60000 to 60999 of the whole decode.
  ASSERT_TRUE(decoder.SeekToFrame(30000));
  std::size_t got = 0;
  ASSERT_TRUE(decoder.Decode(piece.data(), 500, got));
  ASSERT_EQ(got, 500u);
  EXPECT_EQ(std::vector<std::int16_t>(piece.begin(), piece.begin() + 1000),
            std::vector<std::int16_t>(whole.begin() + 60000, whole.begin() + 61000));
  // The stream holds one second, 44100 frames, so frame 220500 lies past its end and the seek
  // fails.
  EXPECT_FALSE(decoder.SeekToFrame(44100 * 5));
}

TEST(VorbisCodecTest, RefusesWhatIsNoVorbisStream) {
  const std::vector<std::uint8_t> stream =
      EncodeVorbis(Tone(440.0, 8000.0, 4410, 44100, 1), 1, 44100);
  // Empty input, a RIFF header, an Ogg page signature followed by junk, and the first 40 bytes of
  // a real stream must each fail Open.
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      {'R', 'I', 'F', 'F', 0, 0, 0, 0},
      {'O', 'g', 'g', 'S', 0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9},
      std::vector<std::uint8_t>(stream.begin(), stream.begin() + 40),  // identification cut
  };
  for (const std::vector<std::uint8_t>& input : inputs) {
    VorbisDecoder decoder;
    EXPECT_FALSE(decoder.Open(input.data(), input.size())) << input.size() << " bytes";
    // A failed Open leaves an error message and the decoder closed.
    EXPECT_FALSE(decoder.LastError().empty());
    EXPECT_FALSE(decoder.IsOpen());
  }
}

TEST(VorbisCodecTest, StreamCutShortStatesOnlyTheFramesItHolds) {
  const std::size_t frames = 176400;
  // Four seconds of mono at 44100 Hz; keeping 60 percent of the bytes drops the end of the stream.
  const std::vector<std::uint8_t> stream = EncodeVorbis(Noise(frames, 1, 8000), 1, 44100);
  const std::vector<std::uint8_t> cut(
      stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(stream.size() * 6 / 10));
  VorbisDecoder decoder;
  ASSERT_TRUE(decoder.Open(cut.data(), cut.size()));
  // TotalFrames on the cut stream counts only what the kept bytes hold: above zero and under the
  // full 176,400.
  const std::int64_t total = decoder.TotalFrames();
  EXPECT_GT(total, 0);
  EXPECT_LT(total, static_cast<std::int64_t>(frames));
  std::vector<std::int16_t> decoded(frames);
  std::size_t got = 0;
  ASSERT_TRUE(decoder.Decode(decoded.data(), frames, got));
  EXPECT_LT(got, frames);
}

TEST(VorbisCodecTest, EncoderRepeatsItselfAndRefusesBadLayouts) {
  const std::vector<std::int16_t> tone = Tone(440.0, 8000.0, 22050, 22050, 2);
  // Encoding the same samples twice must give identical bytes.
  EXPECT_EQ(EncodeVorbis(tone, 2, 22050), EncodeVorbis(tone, 2, 22050));

  // The output starts non-empty so the test can see that a refused encode clears it and fills in
  // the error.
  std::vector<std::uint8_t> stream{1, 2, 3};
  std::string error;
  VorbisEncodeOptions options;
  options.channels = 3;
  EXPECT_FALSE(VorbisEncoder::Encode(tone.data(), 100, options, stream, error));
  EXPECT_TRUE(stream.empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace halcyra
