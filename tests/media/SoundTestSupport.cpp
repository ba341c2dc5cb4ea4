/*
 * Builds the byte-level fixtures the sound tests feed to the engine: RIFF/WAVE chunks made from
 * little-endian fields, an indexed archive, 16-bit sample vectors and their bytes, tones and
 * seeded noise, and Ogg Vorbis streams that are encoded and then patched in place. Le16 and Le32
 * underlie every header, Chunk and Riff wrap the bodies that FormatBody builds, and PcmWave joins
 * them into a file. The Ogg helpers walk the pages by their segment tables, overwrite one field,
 * and then recompute that page's checksum. The engine therefore sees a well-formed page, and its
 * own length, rate and chaining checks are what refuse it. LengthAndFormOggCases combines these
 * helpers into the refusal cases.
 */
#include "tests/media/SoundTestSupport.h"

#include <cmath>
#include <numbers>
#include <random>

#include "media/WaveWriter.h"
#include "platform/codecs/VorbisDecoder.h"
#include "platform/codecs/VorbisEncoder.h"

namespace halcyra::soundtest {

// Keeps only the low two bytes, low byte first: 0x12345 gives 0x45, 0x23, and the high part is
// dropped.
std::string Le16(std::uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// The low half comes first, so 0x00010203 becomes 03 02 01 00.
std::string Le32(std::uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }

// The stated length is the body's alone, so a 3-byte body gives a 12-byte chunk (8 + 3 + 1 pad)
// that still says 3.
std::string Chunk(std::string_view id, std::string_view body) {
  std::string chunk = std::string(id) + Le32(static_cast<std::uint32_t>(body.size()));
  chunk += body;
  if (body.size() % 2 != 0) chunk += '\0';
  return chunk;
}

std::string Riff(std::string_view chunks) {
  // The RIFF length counts "WAVE" and the chunks but not the 8 bytes of "RIFF" and the length
  // field itself.
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" +
         std::string(chunks);
}

std::string FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                       std::uint16_t bits, std::optional<std::string> extra) {
  // Bytes per frame, rounded down: 16-bit stereo gives 4, and 12-bit mono gives 12 / 8 = 1. The
  // byte rate that follows is rate × block, for example 22050 × 2 = 44100.
  const std::uint32_t block = channels * bits / 8;
  std::string body =
      Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits);
  // With extra, a size field and the extra bytes follow, so the body is 16 + 2 + n bytes.
  if (extra) body += Le16(static_cast<std::uint32_t>(extra->size())) + *extra;
  return body;
}

std::string PcmWave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    std::string_view data, std::optional<std::uint32_t> fact) {
  // Tag 1 is plain PCM; "fact" goes between "fmt " and "data".
  std::string chunks = Chunk("fmt ", FormatBody(1, channels, rate, bits));
  if (fact) chunks += Chunk("fact", Le32(*fact));
  chunks += Chunk("data", data);
  return Riff(chunks);
}

// Layout is a 16-byte header (member count, then 12 zero bytes), one 32-byte directory entry per
// member (offset, size, 24-byte name), then the member bytes in order.
std::string IndexedArchive(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string directory;
  std::string data;
  // The first member's data starts after the header and the whole directory: with two members it
  // starts at 16 + 64 = 80.
  std::uint32_t offset = static_cast<std::uint32_t>(16 + 32 * members.size());
  for (const auto& [name, bytes] : members) {
    std::string field = name;
    // Names longer than 24 bytes are cut, and shorter ones are padded with NUL.
    field.resize(24, '\0');
    directory += Le32(offset) + Le32(static_cast<std::uint32_t>(bytes.size())) + field;
    data += bytes;
    offset += static_cast<std::uint32_t>(bytes.size());
  }
  return Le32(static_cast<std::uint32_t>(members.size())) + std::string(12, '\0') + directory +
         data;
}

std::string SampleBytes(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  // Casting to unsigned writes two's complement, so -1 becomes FF FF.
  for (std::int16_t sample : samples) bytes += Le16(static_cast<std::uint16_t>(sample));
  return bytes;
}

std::vector<std::int16_t> SamplesOf(std::string_view bytes) {
  // An odd trailing byte is ignored.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Bytes join low byte first and are then read as signed: FF 7F gives 32767, and 00 80 gives
    // -32768.
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  }
  return samples;
}

std::vector<std::int16_t> Tone(double frequency, double amplitude, std::size_t frames,
                               int sampleRate, int channels) {
  std::vector<std::int16_t> samples;
  samples.reserve(frames * channels);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    // The phase comes from the frame index each time rather than being added up, so rounding error
    // does not build up over long tones.
    const double phase =
        2.0 * std::numbers::pi * frequency * static_cast<double>(frame) / sampleRate;
    const auto value = static_cast<std::int16_t>(std::lround(amplitude * std::sin(phase)));
    for (int channel = 0; channel < channels; ++channel) samples.push_back(value);
  }
  return samples;
}

std::vector<std::int16_t> Noise(std::size_t frames, int channels, int amplitude) {
  std::vector<std::int16_t> samples(frames * channels);
  // The fixed seed gives the same samples on every run, and so the same encoded stream.
  std::mt19937 random(7);
  // span counts the values from -amplitude to +amplitude: 12000 gives 24001, so the modulo yields
  // 0..24000, and the subtraction shifts that to -12000..12000.
  const auto span = static_cast<std::uint32_t>(2 * amplitude + 1);
  for (std::int16_t& sample : samples) {
    sample = static_cast<std::int16_t>(static_cast<int>(random() % span) - amplitude);
  }
  return samples;
}

std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::int16_t>& samples, int channels,
                                       int sampleRate) {
  // Uses the serial number that VorbisEncodeOptions holds by default.
  return EncodeVorbis(samples, channels, sampleRate, VorbisEncodeOptions{}.serialNumber);
}

std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::int16_t>& samples, int channels,
                                       int sampleRate, int serialNumber) {
  VorbisEncodeOptions options;
  options.channels = channels;
  options.sampleRate = sampleRate;
  options.serialNumber = serialNumber;
  std::vector<std::uint8_t> stream;
  std::string error;
  // The frame count is the sample count divided by the channels, because the samples are
  // interleaved.
  VorbisEncoder::Encode(samples.data(), samples.size() / channels, options, stream, error);
  return stream;
}

namespace {

// Fixed part of an Ogg page header; its last byte (offset 26) is the segment count, and the lacing
// values follow it.
constexpr std::size_t kPageHeaderBytes = 27;
// The granule position is a 64-bit little-endian field at offset 6; the checksum is 4 bytes at 22.
constexpr std::size_t kGranuleAt = 6;
constexpr std::size_t kChecksumAt = 22;

std::size_t PageBytes(const std::vector<std::uint8_t>& stream, std::size_t page) {
  // Page size is 27 + segments + the sum of the lacing values: three segments of 255, 255 and 10
  // give 27 + 3 + 520 = 550.
  const std::size_t segments = stream[page + kPageHeaderBytes - 1];
  std::size_t bytes = kPageHeaderBytes + segments;
  for (std::size_t i = 0; i < segments; ++i) bytes += stream[page + kPageHeaderBytes + i];
  return bytes;
}

// The Ogg page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, over the page with its
// checksum field zeroed.
void ResealPage(std::vector<std::uint8_t>& stream, std::size_t page) {
  const std::size_t bytes = PageBytes(stream, page);
  // The checksum covers the page with this field zeroed, so it must be cleared before the sum is
  // taken.
  for (std::size_t i = 0; i < 4; ++i) stream[page + kChecksumAt + i] = 0;
  // Starts from 0, shifts out the most significant bit first, and applies no final XOR.
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    crc ^= static_cast<std::uint32_t>(stream[page + i]) << 24;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    // Stored low byte first.
    stream[page + kChecksumAt + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  }
}

}  // namespace

std::vector<std::uint8_t> WithLastGranule(std::vector<std::uint8_t> stream, std::int64_t frames) {
  std::size_t last = 0;
  // Steps through the pages back to back from offset 0 and keeps the start of the last one; a
  // single-page stream leaves last at 0.
  for (std::size_t page = 0; page < stream.size(); page += PageBytes(stream, page)) last = page;
  for (std::size_t i = 0; i < 8; ++i) {
    // Writes the 64-bit granule low byte first.
    stream[last + kGranuleAt + i] = static_cast<std::uint8_t>(frames >> (8 * i));
  }
  ResealPage(stream, last);
  return stream;
}

std::vector<std::uint8_t> WithStatedRate(std::vector<std::uint8_t> stream, std::uint32_t rate) {
  // The first page holds the identification header alone: "\x01vorbis", version, channels,
  // then the rate.
  constexpr std::size_t kRateInHeader = 12;
  // Start of the first page's payload: 27 header bytes plus its lacing bytes.
  const std::size_t body = kPageHeaderBytes + stream[kPageHeaderBytes - 1];
  // The rate sits at offset 12 because it follows 1 type byte, 6 bytes of "vorbis", a 4-byte
  // version and 1 channel byte.
  for (std::size_t i = 0; i < 4; ++i) {
    stream[body + kRateInHeader + i] = static_cast<std::uint8_t>(rate >> (8 * i));
  }
  ResealPage(stream, 0);
  return stream;
}

std::vector<OggCase> LengthAndFormOggCases() {
  // Noise spans several pages: the decoder takes a stream's start from its first audio page,
  // so a stream of one audio page states no length apart from it.
  const std::vector<std::uint8_t> stereo = EncodeVorbis(Noise(20000, 2, 12000), 2, 44100);
  // The mono first part gets its own serial number, and each chained second part uses a different
  // one (0x102, 0x103), so that every part is a separate logical stream.
  const std::vector<std::uint8_t> mono = EncodeVorbis(Tone(440.0, 12000.0, 4000, 22050, 1), 1,
                                                      22050, 0x101);
  // Appends the second stream after the mono stream's last page. The first part is therefore
  // always mono at 22050 Hz, which is why these cases list 1 and 22050.
  auto chainedWith = [&mono](const std::vector<std::uint8_t>& second) {
    std::vector<std::uint8_t> chained = mono;
    chained.insert(chained.end(), second.begin(), second.end());
    return chained;
  };
  // huge.ogg states 100,000,000 frames × 2 channels × 2 bytes = 400,000,000 bytes, past 256 MB
  // (268,435,456). claims.ogg states 67,000,000 × 4 = 268,000,000 bytes, which is just under that
  // budget.
  return {
      {"good.ogg", stereo, 2, 44100, ""},
      // A few kilobytes stating 67 M frames: under the budget, but 256 MB of silence.
      {"claims.ogg", WithLastGranule(stereo, 67'000'000), 2, 44100,
       "the Ogg Vorbis stream claims 67000000 frames but its audio holds only "},
      {"huge.ogg", WithLastGranule(stereo, 100'000'000), 2, 44100,
       "the sound is too long for the engine (its decoded sound would pass 256 MB, about 25 "
       "minutes of stereo): shorten it or lower its rate"},
      {"fast.ogg", WithStatedRate(stereo, 400000), 2, 44100,
       "an Ogg Vorbis stream at 400000 Hz (the engine plays 1 to 384000 Hz) is not supported: "
       "convert it with `ffmpeg -i IN -ar 44100 -c:a libvorbis OUT.ogg`"},
      {"channels.ogg",
       chainedWith(EncodeVorbis(Tone(330.0, 12000.0, 4000, 22050, 2), 2, 22050, 0x102)), 1,
       22050,
       "an Ogg Vorbis file whose chained parts change their channels or rate is not supported: "
       "join them in one form with `ffmpeg -i IN -ac 2 -ar 44100 -c:a libvorbis OUT.ogg`"},
      {"rate.ogg", chainedWith(EncodeVorbis(Tone(330.0, 12000.0, 4000, 44100, 1), 1, 44100, 0x103)),
       1, 22050,
       "an Ogg Vorbis file whose chained parts change their channels or rate is not supported"},
  };
}

std::string VorbisWave(const std::vector<std::uint8_t>& stream, int channels, int sampleRate,
                       std::uint32_t fact) {
  const std::vector<std::uint8_t> wave = WaveWriter::Vorbis(channels, sampleRate, fact, stream);
  // Returned as a string so the tests can write it through TempFolder like any other fixture.
  return std::string(wave.begin(), wave.end());
}

std::vector<std::int16_t> DecodeVorbis(const std::vector<std::uint8_t>& stream) {
  VorbisDecoder decoder;
  // A stream the decoder cannot open gives an empty vector.
  if (!decoder.Open(stream.data(), stream.size())) return {};
  // Sized from the frame count the stream states; the resize below trims it to the frames actually
  // decoded.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(decoder.TotalFrames()) *
                                    decoder.Channels());
  std::size_t frames = 0;
  decoder.Decode(samples.data(), samples.size() / decoder.Channels(), frames);
  samples.resize(frames * decoder.Channels());
  return samples;
}

}  // namespace halcyra::soundtest
