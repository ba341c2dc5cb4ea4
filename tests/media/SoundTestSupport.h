// Shared pieces of the sound tests: a reporter that records error boxes, hand-made WAVE bytes,
// test tones and Vorbis-in-WAVE fixtures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "media/SoundErrorReporter.h"

namespace halcyra::soundtest {

// Keeps the text of every box (what is wrong in words, then the file).
class RecordingSoundReporter : public SoundErrorReporter {
 public:
  void Report(const MessageBoxRequest& box) override { texts.push_back(box.text); }
  std::vector<std::string> texts;
};

std::string Le16(std::uint32_t value);
std::string Le32(std::uint32_t value);
// id, little-endian length, body, and a pad byte after an odd body.
std::string Chunk(std::string_view id, std::string_view body);
// "RIFF", the length of what follows, "WAVE", then the chunks.
std::string Riff(std::string_view chunks);
// The fields of "fmt ": 16 bytes, or 18 plus the extra bytes when extra is given.
std::string FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                       std::uint16_t bits, std::optional<std::string> extra = std::nullopt);
// A plain PCM WAVE: 16-byte "fmt ", optional "fact", "data".
std::string PcmWave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    std::string_view data, std::optional<std::uint32_t> fact = std::nullopt);

// An unscrambled indexed archive (as wav.dat) of the members, in order.
std::string IndexedArchive(const std::vector<std::pair<std::string, std::string>>& members);

std::string SampleBytes(const std::vector<std::int16_t>& samples);
std::vector<std::int16_t> SamplesOf(std::string_view bytes);

// A sine tone, interleaved, the same on every channel.
std::vector<std::int16_t> Tone(double frequency, double amplitude, std::size_t frames,
                               int sampleRate, int channels);

// Deterministic white noise within +-amplitude, interleaved; it does not compress, so its Vorbis
// stream spans many pages.
std::vector<std::int16_t> Noise(std::size_t frames, int channels, int amplitude);

// The Ogg Vorbis stream of samples (quality 0.4, fixed serial number).
std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::int16_t>& samples, int channels,
                                       int sampleRate);
// The same with a chosen serial number, so that two streams can be chained (joined end to end).
std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::int16_t>& samples, int channels,
                                       int sampleRate, int serialNumber);
// The stream with its last page's granule position (its stated length in frames) set, as a
// damaged or hostile file states it; the page's checksum is made right again.
std::vector<std::uint8_t> WithLastGranule(std::vector<std::uint8_t> stream, std::int64_t frames);
// The stream with its identification header stating rate; the checksum is made right again.
std::vector<std::uint8_t> WithStatedRate(std::vector<std::uint8_t> stream, std::uint32_t rate);

// Generated Ogg Vorbis files the engine must refuse before it asks for memory, each with the
// start of the words that say why, and one good file (words empty) to show that the rest pass.
// firstChannels and firstRate are the form the first part was encoded in (a stated rate may
// differ).
struct OggCase {
  std::string name;  // a file name, NAME.ogg
  std::vector<std::uint8_t> stream;
  int firstChannels;
  int firstRate;
  std::string words;
};
std::vector<OggCase> LengthAndFormOggCases();

// The stream wrapped as Vorbis-in-WAVE with the given "fact".
std::string VorbisWave(const std::vector<std::uint8_t>& stream, int channels, int sampleRate,
                       std::uint32_t fact);
// What libvorbisfile gives for the stream, all of it.
std::vector<std::int16_t> DecodeVorbis(const std::vector<std::uint8_t>& stream);

}  // namespace halcyra::soundtest
