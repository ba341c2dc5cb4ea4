// The demo game's sounds, made from nothing but arithmetic: two looping tunes, the story's and
// the extras' (Vorbis inside WAVE, streamed by the game), and two short chimes (plain PCM).
#include "tools/demo-assets/DemoAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "media/WaveWriter.h"
#include "platform/codecs/VorbisEncoder.h"

namespace halcyra::demo {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A plucked note: a sine with its octave, fading out, added into a stereo buffer.
void AddNote(std::vector<float>& stereo, double start, double length, double frequency,
             double level, double pan) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count && (first + i) * 2 + 1 < stereo.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double envelope = std::exp(-3.0 * t / length) * std::min(1.0, t * 200.0);
    const double value = level * envelope *
                         (std::sin(2 * kPi * frequency * t) + 0.3 * std::sin(4 * kPi * frequency * t));
    stereo[(first + i) * 2] += static_cast<float>(value * (1.0 - pan));
    stereo[(first + i) * 2 + 1] += static_cast<float>(value * (1.0 + pan));
  }
}

double NoteFrequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

std::vector<std::int16_t> ToSamples(const std::vector<float>& mix) {
  std::vector<std::int16_t> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    const float clipped = std::max(-1.0f, std::min(1.0f, mix[i]));
    samples[i] = static_cast<std::int16_t>(std::lround(clipped * 32000.0f));
  }
  return samples;
}

// Eight bars of a pentatonic tune of sixteen beats over a walking bass of four, seamless when
// looped; beat in seconds.
std::vector<std::int16_t> Tune(const int (&melody)[16], const int (&bass)[4], double beat) {
  const int bars = 8;
  std::vector<float> mix(static_cast<std::size_t>(bars * 4 * beat * kRate) * 2, 0.0f);
  for (int b = 0; b < bars * 4; ++b) {
    const double at = b * beat;
    AddNote(mix, at, beat * 1.8, NoteFrequency(melody[b % 16]), 0.22, 0.3);
    if (b % 2 == 0) AddNote(mix, at, beat * 2, NoteFrequency(bass[(b / 4) % 4]), 0.3, -0.3);
  }
  return ToSamples(mix);
}

// The story's theme, 16 seconds.
std::vector<std::int16_t> Theme() {
  const int melody[] = {3, 5, 8, 10, 8, 5, 3, 0, -2, 0, 3, 5, 3, 0, -2, -4};
  const int bass[] = {-24, -17, -21, -19};
  return Tune(melody, bass, 0.5);
}

// The extras' own music: a slower, lower turn of the theme, about 19 seconds.
std::vector<std::int16_t> ExtrasTheme() {
  const int melody[] = {0, 3, 5, 3, 0, -2, 0, 3, 5, 8, 5, 3, 0, -2, -4, -2};
  const int bass[] = {-28, -21, -24, -26};
  return Tune(melody, bass, 0.6);
}

std::vector<std::int16_t> Chime() {
  std::vector<float> mix(static_cast<std::size_t>(0.8 * kRate) * 2, 0.0f);
  AddNote(mix, 0.0, 0.8, NoteFrequency(15), 0.35, 0.0);
  AddNote(mix, 0.05, 0.75, NoteFrequency(22), 0.2, 0.0);
  return ToSamples(mix);
}

// The affection display's sound when a heroine's affection rises: three notes going up.
std::vector<std::int16_t> RisingChime() {
  std::vector<float> mix(static_cast<std::size_t>(0.9 * kRate) * 2, 0.0f);
  AddNote(mix, 0.0, 0.5, NoteFrequency(15), 0.3, -0.2);
  AddNote(mix, 0.12, 0.5, NoteFrequency(19), 0.3, 0.0);
  AddNote(mix, 0.24, 0.65, NoteFrequency(22), 0.3, 0.2);
  return ToSamples(mix);
}

std::vector<std::uint8_t> PcmFile(const std::vector<std::int16_t>& samples) {
  return WaveWriter::Pcm16(2, kRate, reinterpret_cast<const std::uint8_t*>(samples.data()),
                           samples.size() * sizeof(std::int16_t));
}

// The stereo tune as Vorbis in WAVE; empty after a report when the encoder fails.
std::vector<std::uint8_t> VorbisFile(const std::vector<std::int16_t>& samples) {
  const std::size_t frames = samples.size() / 2;
  VorbisEncodeOptions options;
  options.channels = 2;
  options.sampleRate = kRate;
  std::vector<std::uint8_t> stream;
  std::string reason;
  if (!VorbisEncoder::Encode(samples.data(), frames, options, stream, reason)) {
    std::fprintf(stderr, "halcyra-demo-assets: %s\n", reason.c_str());
    return {};
  }
  return WaveWriter::Vorbis(2, kRate, static_cast<std::uint32_t>(frames), stream);
}

}  // namespace

bool MakeSounds(const std::filesystem::path& out) {
  const std::vector<std::uint8_t> themeFile = VorbisFile(Theme());
  const std::vector<std::uint8_t> extrasFile = VorbisFile(ExtrasTheme());
  if (themeFile.empty() || extrasFile.empty()) return false;
  // The title menu plays the theme too, under the name every title menu's music has; the extras
  // play theirs under the name the extras screens ask for.
  return WriteAsset(out / "theme.wav", themeFile) && WriteAsset(out / "bgm00.wav", themeFile) &&
         WriteAsset(out / "bgm12.wav", extrasFile) && WriteAsset(out / "chime.wav", PcmFile(Chime())) &&
         WriteAsset(out / "se1000.wav", PcmFile(RisingChime()));
}

}  // namespace halcyra::demo
