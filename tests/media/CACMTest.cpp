#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "media/CACM.h"
#include "media/SoundErrorBox.h"
#include "media/SoundFaultWords.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using soundtest::Chunk;
using soundtest::DecodeVorbis;
using soundtest::EncodeVorbis;
using soundtest::FormatBody;
using soundtest::Le16;
using soundtest::Le32;
using soundtest::Noise;
using soundtest::PcmWave;
using soundtest::RecordingSoundReporter;
using soundtest::Riff;
using soundtest::SampleBytes;
using soundtest::SamplesOf;
using soundtest::Tone;
using soundtest::VorbisWave;
using testing::TempFolder;

constexpr char kConvert[] = "convert it with `sox IN -e signed -b 16 OUT.wav`";

std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(HALCYRA_SOURCE_DIR) + "/tests/fixtures/media/" + name,
                     std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// 16-bit mono PCM whose sample i holds the value i, so copied bytes name their source.
std::string CountingSamples(int count) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
  return SampleBytes(samples);
}

class CACMTest : public ::testing::Test {
 protected:
  CACMTest() { vorbis_.LoadDriver(); }

  // Writes the file and takes it through OpenFile and GetPcmFormat.
  bool Open(const std::string& file, WaveFormat& format) {
    folder_.Write("s.wav", file);
    return decoder_.OpenFile(folder_.File("s.wav")) && decoder_.GetPcmFormat(format);
  }

  // The whole sound, converted and copied out in mode 0.
  std::string DecodeWhole(const std::string& file) {
    folder_.Write("s.wav", file);
    return DecodeAt(folder_.File("s.wav"));
  }

  // The same for the sound the game asks for by path.
  std::string DecodeAt(const std::string& path) {
    WaveFormat format;
    std::uint32_t length = 0;
    if (!decoder_.OpenFile(path) || !decoder_.GetPcmFormat(format) ||
        !decoder_.ConvertAll(length)) {
      return "<failed>";
    }
    std::string pcm(length, '\0');
    decoder_.CopyOut(pcm.data(), length, CACM::kRateNormal);
    return pcm;
  }

  TempFolder folder_;
  RecordingSoundReporter reporter_;
  CVorbis vorbis_;
  CACM decoder_{nullptr, vorbis_, reporter_};
};

TEST_F(CACMTest, PcmPassesThroughAndEightBitIsWidened) {
  EXPECT_EQ(DecodeWhole(PcmWave(2, 22050, 16, CountingSamples(6))), CountingSamples(6));
  // Unsigned 8-bit: (value - 128) * 256.
  EXPECT_EQ(DecodeWhole(PcmWave(1, 8000, 8, std::string("\x00\x80\xff\x01", 4))),
            SampleBytes({-32768, 0, 32512, -32512}));
  EXPECT_TRUE(reporter_.texts.empty());
}

// The empty "data" chunk was once copied from through a buffer without an address (caught by the
// undefined-behaviour sanitizer).
TEST_F(CACMTest, EmptyDataChunkGivesAnEmptySound) {
  for (int bits : {8, 16}) {
    EXPECT_EQ(DecodeWhole(PcmWave(1, 8000, bits, "")), "") << bits;
  }
  EXPECT_TRUE(reporter_.texts.empty());
}

// A sound too short for one whole copied frame leaves the caller an empty destination, which
// was once written through without an address.
TEST_F(CACMTest, CopyingNothingNeedsNoDestination) {
  const std::string oneSample = PcmWave(1, 8000, 8, std::string("\x80", 1));
  for (int mode : {CACM::kRateNormal, CACM::kRateDouble, CACM::kRateShortened1,
                   CACM::kRateShortened2}) {
    WaveFormat format;
    std::uint32_t length = 0;
    ASSERT_TRUE(Open(oneSample, format));
    ASSERT_TRUE(decoder_.ConvertAll(length));
    EXPECT_EQ(length, 2u);
    EXPECT_TRUE(decoder_.CopyOut(nullptr, 0, mode)) << mode;
  }
  EXPECT_TRUE(reporter_.texts.empty());
}

TEST_F(CACMTest, TargetFormatAndTotalLengthFollowTheSource) {
  WaveFormat format;
  ASSERT_TRUE(Open(PcmWave(1, 22050, 8, std::string(100, '\x80'), 100), format));
  EXPECT_EQ(format, WaveFormat::Pcm16(1, 22050));
  EXPECT_EQ(decoder_.GetTotalLength(), 200u);  // 1 channel x 100 frames x 2 bytes
  // No "fact": the data chunk's whole frames are the length (an odd trailing sample is dropped).
  ASSERT_TRUE(Open(PcmWave(2, 44100, 16, CountingSamples(41)), format));
  EXPECT_EQ(format, WaveFormat::Pcm16(2, 44100));
  EXPECT_EQ(decoder_.GetTotalLength(), 80u);
  std::uint32_t length = 0;
  ASSERT_TRUE(decoder_.ConvertAll(length));
  EXPECT_EQ(length, 80u);
}

TEST_F(CACMTest, RateModesCopyTheWrittenParts) {
  const std::string source = CountingSamples(4000);  // 8000 bytes
  struct Case {
    int mode;
    std::uint32_t length;
    std::vector<std::pair<int, int>> sourceRanges;  // [first, last) bytes, copied in order
  };
  const std::vector<Case> cases = {
      {CACM::kRateNormal, 4000, {{0, 4000}}},
      {CACM::kRateDouble, 4, {{0, 2}, {4, 6}}},  // samples 0 and 2
      {CACM::kRateShortened1, 4000, {{0, 1500}, {3000, 4500}, {6000, 7000}}},
      {CACM::kRateShortened2, 4000, {{0, 3000}, {6000, 7000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    std::string expected;
    for (const auto& [first, last] : c.sourceRanges) expected += source.substr(first, last - first);
    WaveFormat format;
    std::uint32_t length = 0;
    ASSERT_TRUE(Open(PcmWave(1, 44100, 16, source), format));
    ASSERT_TRUE(decoder_.ConvertAll(length));
    std::string out(c.length, '\0');
    ASSERT_TRUE(decoder_.CopyOut(out.data(), c.length, c.mode));
    EXPECT_EQ(out, expected);
  }
}

TEST_F(CACMTest, DoubleRateKeepsStereoFramesWhole) {
  // Frame i holds (i, -i).
  std::vector<std::int16_t> samples;
  for (int i = 0; i < 8; ++i)
    samples.insert(samples.end(), {static_cast<std::int16_t>(i), static_cast<std::int16_t>(-i)});
  WaveFormat format;
  std::uint32_t length = 0;
  ASSERT_TRUE(Open(PcmWave(2, 44100, 16, SampleBytes(samples)), format));
  ASSERT_TRUE(decoder_.ConvertAll(length));
  std::string out(16, '\0');
  ASSERT_TRUE(decoder_.CopyOut(out.data(), 16, CACM::kRateDouble));
  EXPECT_EQ(SamplesOf(out), (std::vector<std::int16_t>{0, 0, 2, -2, 4, -4, 6, -6}));
}

TEST_F(CACMTest, VorbisDecodesAsLibvorbisfileDoesAndStopsAtFact) {
  const std::vector<std::int16_t> tone = Tone(1000.0, 20000.0, 30000, 44100, 2);
  const std::vector<std::uint8_t> stream = EncodeVorbis(tone, 2, 44100);
  const std::vector<std::int16_t> reference = DecodeVorbis(stream);
  ASSERT_EQ(reference.size(), tone.size());
  EXPECT_EQ(SamplesOf(DecodeWhole(VorbisWave(stream, 2, 44100, 30000))), reference);
  // A "fact" shorter than the stream: the sound ends there.
  EXPECT_EQ(SamplesOf(DecodeWhole(VorbisWave(stream, 2, 44100, 1000))),
            std::vector<std::int16_t>(reference.begin(), reference.begin() + 2000));
  // Without "fact" the stream's own length counts.
  const std::string noFact = Riff(Chunk("fmt ", FormatBody(0x6771, 2, 44100, 16, std::string())) +
                                  Chunk("data", std::string(stream.begin(), stream.end())));
  EXPECT_EQ(SamplesOf(DecodeWhole(noFact)), reference);
  // An Ogg stream behind the PCM tag is still taken as Vorbis.
  const std::string pcmTag =
      Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("fact", Le32(30000)) +
           Chunk("data", std::string(stream.begin(), stream.end())));
  EXPECT_EQ(SamplesOf(DecodeWhole(pcmTag)), reference);
  EXPECT_TRUE(reporter_.texts.empty());
}

// A loose NAME.ogg is read where NAME.wav is missing, as the Vorbis-in-WAVE file holding it; a
// loose NAME.wav wins; a broken one is refused in a box that names it.
TEST_F(CACMTest, ALooseOggFileStandsInForItsMissingWave) {
  const std::vector<std::uint8_t> stream = EncodeVorbis(Tone(500.0, 9000.0, 6000, 22050, 1), 1,
                                                        22050);
  folder_.Write("song.ogg", std::string(stream.begin(), stream.end()));
  EXPECT_EQ(SamplesOf(DecodeAt(folder_.File("song.wav"))), DecodeVorbis(stream));
  folder_.Write("song.wav", PcmWave(1, 8000, 16, CountingSamples(4)));
  EXPECT_EQ(DecodeAt(folder_.File("song.wav")), CountingSamples(4));
  EXPECT_TRUE(reporter_.texts.empty());
  folder_.Write("noise.ogg", "OggS and nothing Vorbis");
  EXPECT_EQ(DecodeAt(folder_.File("noise.wav")), "<failed>");
  ASSERT_EQ(reporter_.texts.size(), 1u);
  EXPECT_EQ(reporter_.texts[0],
            "the Ogg file holds no Vorbis audio: convert it with `ffmpeg -i IN -c:a libvorbis "
            "OUT.ogg`\n" + folder_.File("noise.ogg"));
}

// Sounds as tools write them (tests/fixtures/media/make-fixtures.sh made them): ffmpeg on a pipe
// leaves both size fields 0xFFFFFFFF, and the audio runs to the end of the file; oggenc's Ogg
// Vorbis under the sound theme's name ".oga" stands in for its missing WAVE as ".ogg" does.
TEST_F(CACMTest, SoundsAsToolsWriteThemPlayWhole) {
  struct Case {
    const char* fixture;
    const char* loose;
    std::size_t frames;
  };
  const Case cases[] = {
      {"ffmpeg-pipe.wav", "pipe.wav", 2000},  // 0.25 s at 8000 Hz
      {"tone.oga", "tone.oga", 6615},         // 0.3 s at 22050 Hz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    folder_.Write(c.loose, ReadFixture(c.fixture));
    const std::string name = c.loose;
    const std::string pcm = DecodeAt(folder_.File(name.substr(0, name.size() - 4) + ".wav"));
    ASSERT_NE(pcm, "<failed>");
    const std::vector<std::int16_t> samples = SamplesOf(pcm);
    EXPECT_EQ(samples.size(), c.frames);
    const auto loudest = std::max_element(samples.begin(), samples.end());
    ASSERT_NE(loudest, samples.end());
    EXPECT_GT(*loudest, 3000);
  }
  EXPECT_TRUE(reporter_.texts.empty());
}

TEST_F(CACMTest, StreamedChunksFillTheSoundAndNeverPassItsEnd) {
  const std::vector<std::int16_t> tone = Tone(440.0, 12000.0, 110250, 44100, 2);  // 2.5 s
  const std::vector<std::uint8_t> stream = EncodeVorbis(tone, 2, 44100);
  const std::vector<std::int16_t> reference = DecodeVorbis(stream);
  struct Case {
    const char* label;
    std::string file;
    std::uint32_t total;
    std::vector<std::uint32_t> chunks;
  };
  const std::vector<Case> cases = {
      // fact 100000 frames: 400000 bytes = 176400 + 176400 + 47200, though the stream holds more.
      {"Vorbis", VorbisWave(stream, 2, 44100, 100000), 400000, {176400, 176400, 47200, 0}},
      // 8-bit mono, fact 100000: each chunk is 176400 bytes of 16-bit output.
      {"8-bit PCM",
       PcmWave(1, 44100, 8, std::string(100000, '\x90'), 100000),
       200000,
       {176400, 23600, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WaveFormat format;
    ASSERT_TRUE(Open(c.file, format));
    ASSERT_EQ(decoder_.GetTotalLength(), c.total);
    ASSERT_TRUE(decoder_.ReadSource());
    ASSERT_TRUE(decoder_.PrepareChunks(CACM::kStreamChunkBytes));
    ASSERT_TRUE(decoder_.OpenChunks());
    constexpr char kGuard = '\x5A';
    std::string buffer(c.total + 4096, kGuard);
    std::vector<std::uint32_t> chunks;
    std::uint32_t position = 0;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      std::uint32_t length = 99;
      ASSERT_TRUE(
          decoder_.DecodeChunk(reinterpret_cast<std::uint8_t*>(buffer.data()), position, length));
      chunks.push_back(length);
      position += length;
    }
    decoder_.CloseChunks();
    EXPECT_EQ(chunks, c.chunks);
    EXPECT_EQ(buffer.substr(c.total), std::string(4096, kGuard));
    if (format.channels == 2) {
      EXPECT_EQ(SamplesOf(buffer.substr(0, c.total)),
                std::vector<std::int16_t>(reference.begin(), reference.begin() + c.total / 2));
    } else {
      EXPECT_EQ(SamplesOf(buffer.substr(0, c.total)),
                std::vector<std::int16_t>(c.total / 2, 0x1000));
    }
  }
  EXPECT_TRUE(reporter_.texts.empty());
}

// A "fact" that disagrees with the audio sets the length: longer audio is cut, shorter audio ends
// in silence. Such files were once refused, so their music never played.
TEST_F(CACMTest, FactThatDisagreesWithTheAudioCutsOrPadsIt) {
  const std::vector<std::int16_t> tone = Tone(500.0, 8000.0, 3000, 8000, 1);
  const std::vector<std::uint8_t> stream = EncodeVorbis(tone, 1, 8000);
  const std::vector<std::int16_t> reference = DecodeVorbis(stream);
  std::vector<std::int16_t> padded = reference;
  padded.resize(5000, 0);
  std::vector<std::int16_t> countingPadded = SamplesOf(CountingSamples(10));
  countingPadded.resize(16, 0);
  struct Case {
    const char* label;
    std::string file;
    std::vector<std::int16_t> expected;
  };
  const std::vector<Case> cases = {
      {"PCM fact beyond its data", PcmWave(1, 8000, 16, CountingSamples(10), 16), countingPadded},
      {"PCM fact short of its data", PcmWave(1, 8000, 16, CountingSamples(10), 4),
       SamplesOf(CountingSamples(4))},
      {"Vorbis fact beyond the stream", VorbisWave(stream, 1, 8000, 5000), padded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(SamplesOf(DecodeWhole(c.file)), c.expected);
  }
  EXPECT_TRUE(reporter_.texts.empty());
}

TEST_F(CACMTest, UndecodableSourcesAreRefusedAtTheFormat) {
  const std::vector<std::uint8_t> stream = EncodeVorbis(Noise(44100, 2, 9000), 2, 44100);
  const std::string ogg(stream.begin(), stream.end());
  const std::string fmtVorbis = Chunk("fmt ", FormatBody(0x674F, 2, 44100, 16, std::string()));
  struct Case {
    const char* label;
    std::string file;
    std::string box;
  };
  const std::vector<Case> cases = {
      {"header says mono, stream is stereo",
       Riff(Chunk("fmt ", FormatBody(0x674F, 1, 44100, 16, std::string())) +
            Chunk("fact", Le32(44100)) + Chunk("data", ogg)),
       "the WAVE header's channels or rate differ from those of the Ogg Vorbis stream it holds: "
       "wrap the Ogg file again with `halcyra-tool sound wrap IN.ogg OUT.wav`"},
      {"Vorbis tag without an Ogg stream",
       Riff(fmtVorbis + Chunk("fact", Le32(10)) + Chunk("data", std::string(64, 'v'))),
       "the WAVE file says Ogg Vorbis, but its sound data holds no Ogg stream: it is damaged; "
       "wrap the Ogg file again with `halcyra-tool sound wrap IN.ogg OUT.wav`"},
      {"64-bit float", Riff(Chunk("fmt ", FormatBody(3, 1, 44100, 64)) +
                            Chunk("data", std::string(32, '\0'))),
       std::string("64-bit float WAVE is not supported: ") + kConvert},
      {"extensible of an unknown sub-format",
       Riff(Chunk("fmt ", FormatBody(0xFFFE, 1, 44100, 16,
                                     Le16(16) + Le32(4) + Le16(1) + std::string(14, 'g'))) +
            Chunk("data", std::string(32, '\0'))),
       std::string("WAVE format 0xFFFE is not supported: ") + kConvert},
      {"12-bit PCM", PcmWave(1, 44100, 12, std::string(30, '\0')),
       std::string("12-bit PCM WAVE is not supported: ") + kConvert},
      {"six channels", PcmWave(6, 44100, 16, std::string(24, '\0')),
       "a WAVE of 6 channels (the engine plays mono and stereo) is not supported: convert it "
       "with `sox IN -e signed -b 16 -c 2 OUT.wav`"},
      {"fact too long to hold", PcmWave(2, 44100, 16, std::string(8, '\0'), 0x40000000),
       "the sound is too long for the engine (its decoded sound would pass 256 MB, about 25 "
       "minutes of stereo): shorten it or lower its rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    reporter_.texts.clear();
    WaveFormat format;
    EXPECT_FALSE(Open(c.file, format));
    EXPECT_EQ(reporter_.texts, std::vector<std::string>{c.box + "\n" + folder_.File("s.wav")});
  }
}

// One stereo tone (left a sine, right a quieter inverted one), as samples between -1 and 1.
std::vector<double> ToneLevels() {
  constexpr int kFrames = 2000;
  std::vector<double> levels;
  for (int i = 0; i < kFrames; ++i) {
    const double sine = std::sin(2 * 3.141592653589793 * 440.0 * i / 44100.0);
    levels.push_back(0.9 * sine);
    levels.push_back(-0.45 * sine);
  }
  return levels;
}

// Each level (under 1) as a little-endian signed integer of `bytes` bytes, 1 being 2^(bits - 1),
// so that each width is the one below it times 256 (8 bits: unsigned, centred on 128).
std::string IntegerSamples(const std::vector<double>& levels, int bytes) {
  const double scale = std::ldexp(1.0, 8 * bytes - 1);
  std::string data;
  for (double level : levels) {
    auto value = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lrint(level * scale)));
    if (bytes == 1) value ^= 0x80;
    for (int i = 0; i < bytes; ++i) data += static_cast<char>(value >> (8 * i));
  }
  return data;
}

std::string FloatSamples(const std::vector<double>& levels) {
  std::string data;
  for (double level : levels) {
    const auto value = static_cast<float>(level);
    data.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  return data;
}

// The standard sub-format GUID of a plain tag, after the valid bits and the channel mask.
std::string ExtensibleExtra(std::uint16_t tag, std::uint16_t validBits) {
  return Le16(validBits) + Le32(3) + Le16(tag) +
         std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}

std::string StereoWave(std::string format, const std::string& data) {
  return Riff(Chunk("fmt ", format) + Chunk("data", data));
}

// Every width and form tools write decodes to the 16-bit samples of the same tone, within one
// step of 16 bits (8-bit files within one step of their own).
TEST_F(CACMTest, EveryPcmWidthFloatAndExtensibleFormGiveTheSameTone) {
  const std::vector<double> levels = ToneLevels();
  const std::vector<std::int16_t> expected = SamplesOf(IntegerSamples(levels, 2));
  struct Form {
    const char* label;
    std::string file;
    int tolerance;
  };
  const std::vector<Form> forms = {
      {"8-bit", StereoWave(FormatBody(1, 2, 44100, 8), IntegerSamples(levels, 1)), 128},
      {"16-bit", StereoWave(FormatBody(1, 2, 44100, 16), IntegerSamples(levels, 2)), 0},
      {"24-bit", StereoWave(FormatBody(1, 2, 44100, 24), IntegerSamples(levels, 3)), 1},
      {"32-bit", StereoWave(FormatBody(1, 2, 44100, 32), IntegerSamples(levels, 4)), 1},
      {"32-bit float", StereoWave(FormatBody(3, 2, 44100, 32), FloatSamples(levels)), 1},
      {"32-bit float with an empty extra", StereoWave(FormatBody(3, 2, 44100, 32, std::string()),
                                                      FloatSamples(levels)), 1},
      {"extensible 16-bit",
       StereoWave(FormatBody(0xFFFE, 2, 44100, 16, ExtensibleExtra(1, 16)),
                  IntegerSamples(levels, 2)), 0},
      {"extensible 24-bit",
       StereoWave(FormatBody(0xFFFE, 2, 44100, 24, ExtensibleExtra(1, 24)),
                  IntegerSamples(levels, 3)), 1},
      {"extensible 24 valid bits in 32",
       StereoWave(FormatBody(0xFFFE, 2, 44100, 32, ExtensibleExtra(1, 24)),
                  IntegerSamples(levels, 4)), 1},
      {"extensible float",
       StereoWave(FormatBody(0xFFFE, 2, 44100, 32, ExtensibleExtra(3, 32)), FloatSamples(levels)),
       1},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.label);
    reporter_.texts.clear();
    WaveFormat format;
    ASSERT_TRUE(Open(form.file, format));
    EXPECT_EQ(format, WaveFormat::Pcm16(2, 44100));
    EXPECT_EQ(decoder_.GetTotalLength(), expected.size() * 2);
    const std::vector<std::int16_t> decoded = SamplesOf(DecodeWhole(form.file));
    ASSERT_EQ(decoded.size(), expected.size());
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      worst = std::max(worst, std::abs(decoded[i] - expected[i]));
    }
    EXPECT_LE(worst, form.tolerance);
    EXPECT_TRUE(reporter_.texts.empty());
  }
}

// Float samples beyond full scale, and ones that are not numbers, are clipped, not wrapped.
TEST_F(CACMTest, FloatSamplesOutsideFullScaleAreClipped) {
  const std::vector<float> values = {2.0f, -7.5f, std::nanf(""), 1.0f, -1.0f, 0.5f};
  std::string data(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
  const std::vector<std::int16_t> decoded =
      SamplesOf(DecodeWhole(Riff(Chunk("fmt ", FormatBody(3, 1, 8000, 32)) + Chunk("data", data))));
  ASSERT_EQ(decoded.size(), values.size());
  EXPECT_EQ(decoded[0], 32767);
  EXPECT_EQ(decoded[1], -32767);
  EXPECT_EQ(std::abs(decoded[2]), 32767);
  EXPECT_EQ(decoded[3], 32767);
  EXPECT_EQ(decoded[4], -32767);
  EXPECT_EQ(decoded[5], 16384);
}

TEST_F(CACMTest, VorbisIsRefusedUntilTheDecoderIsRegistered) {
  const std::vector<std::uint8_t> stream =
      EncodeVorbis(Tone(440.0, 9000.0, 4410, 44100, 1), 1, 44100);
  vorbis_.UnloadDriver();
  WaveFormat format;
  EXPECT_FALSE(Open(VorbisWave(stream, 1, 44100, 4410), format));
  ASSERT_EQ(reporter_.texts.size(), 1u);
  EXPECT_EQ(reporter_.texts[0].rfind("Ogg Vorbis sound cannot be played: the Vorbis decoder", 0),
            0u)
      << reporter_.texts[0];
  ASSERT_TRUE(vorbis_.LoadDriver());
  reporter_.texts.clear();
  EXPECT_TRUE(Open(VorbisWave(stream, 1, 44100, 4410), format));
  EXPECT_TRUE(reporter_.texts.empty());
}

TEST_F(CACMTest, OperationsOutOfOrderReportTheirStep) {
  std::uint32_t length = 0;
  WaveFormat format;
  EXPECT_FALSE(decoder_.GetPcmFormat(format));
  EXPECT_FALSE(decoder_.ConvertAll(length));
  EXPECT_FALSE(decoder_.ReadSource());
  std::uint8_t buffer[4];
  EXPECT_FALSE(decoder_.DecodeChunk(buffer, 0, length));
  // Misuse by the caller, not a fault of any file: the box says only that the sound cannot be
  // played (the step goes to the log).
  const std::string failed = SoundFaultWords::ForFileStep(118, kSoundFailed);
  EXPECT_EQ(reporter_.texts, std::vector<std::string>(4, failed));
  EXPECT_FALSE(decoder_.OpenFile(folder_.File("none.wav")));
  EXPECT_EQ(reporter_.texts.size(), 4u);
}

}  // namespace
}  // namespace halcyra
