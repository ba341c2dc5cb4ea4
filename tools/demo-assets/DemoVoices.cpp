// The demo's voices: one clip for every line of the story, so that each line has a voice
// statement and with it a message number (read marks, the backlog's voice button, and loads that
// resume at the line that was showing), and a sample of every speaker for the settings dialog. The clips are babble, not words: a run of sung vowels,
// one per syllable of the line, in a pitch and pace of the speaker's own.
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

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Speaker {
  const char* prefix;  // the first three letters of the speaker's voice files (characters.txt)
  double pitch;        // fundamental frequency in Hz
  double syllable;     // seconds a syllable lasts
};

constexpr Speaker kMira{"mir", 230.0, 0.13};
constexpr Speaker kAyla{"ayl", 290.0, 0.11};
constexpr Speaker kBren{"bre", 120.0, 0.15};
constexpr Speaker kNarrator{"nar", 170.0, 0.14};

// The settings dialog's sample of a speaker's voice is PREFIXtest.wav.
constexpr int kTestClip = 0;

struct Line {
  const Speaker* speaker;
  int number;     // the file is PREFIX + four digits, or the test clip
  int syllables;  // about the length of the line, read aloud
};

// Every voiced line of scr/open.scr, scr/layers.scr and scr/effects.scr.
constexpr Line kLines[] = {
    {&kMira, 1, 12},     {&kMira, 2, 16},     {&kNarrator, 1, 14}, {&kNarrator, 2, 20},
    {&kMira, 3, 13},     {&kMira, 4, 14},     {&kAyla, 1, 14},     {&kBren, 1, 13},
    {&kAyla, 2, 8},      {&kNarrator, 3, 20}, {&kNarrator, 4, 17}, {&kNarrator, 5, 16},
    {&kNarrator, 6, 15}, {&kNarrator, 7, 16}, {&kNarrator, 8, 20},
    // The event pictures' lines after the choice.
    {&kNarrator, 9, 22}, {&kNarrator, 10, 19},
    // The samples the settings dialog plays for each speaker of the cast (characters.txt).
    {&kMira, kTestClip, 6}, {&kAyla, kTestClip, 6}, {&kBren, kTestClip, 6}, {&kNarrator, kTestClip, 6},
};

// Formant pairs (Hz) of the five vowels a, i, u, e, o.
constexpr double kVowels[5][2] = {{800, 1200}, {300, 2300}, {350, 1300}, {500, 1900}, {450, 850}};

// How loud harmonic frequency f sounds through the vowel's two formants.
double FormantGain(double frequency, const double (&formants)[2]) {
  double gain = 0.0;
  for (const double formant : formants) {
    const double distance = (frequency - formant) / 160.0;
    gain += std::exp(-0.5 * distance * distance);
  }
  return gain;
}

// Sung vowels chosen by a fixed sequence, each rising and falling a little in pitch, with a short
// breath between phrases of five.
std::vector<std::int16_t> Babble(const Line& line) {
  const Speaker& speaker = *line.speaker;
  const auto syllableLength = static_cast<std::size_t>(speaker.syllable * kRate);
  std::vector<float> mix(syllableLength * static_cast<std::size_t>(line.syllables + 2), 0.0f);
  std::uint32_t sequence = static_cast<std::uint32_t>(line.number * 7919 + speaker.prefix[0]);
  std::size_t at = syllableLength / 2;
  for (int syllable = 0; syllable < line.syllables; ++syllable) {
    sequence = sequence * 1103515245u + 12345u;
    const double (&vowel)[2] = kVowels[(sequence >> 16) % 5];
    const double lift = 1.0 + 0.08 * std::sin(syllable * 1.7) - 0.004 * syllable;
    const double pitch = speaker.pitch * lift;
    const int harmonics = static_cast<int>(3500.0 / pitch);
    double gains[64] = {};
    for (int k = 1; k <= harmonics && k < 64; ++k) gains[k] = FormantGain(k * pitch, vowel) / k;
    for (std::size_t i = 0; i < syllableLength && at + i < mix.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double phase = static_cast<double>(i) / static_cast<double>(syllableLength);
      const double envelope = std::sin(kPi * phase) * std::sin(kPi * phase);
      double value = 0.0;
      for (int k = 1; k <= harmonics && k < 64; ++k) value += gains[k] * std::sin(2 * kPi * k * pitch * t);
      mix[at + i] += static_cast<float>(0.5 * envelope * value);
    }
    at += syllable % 5 == 4 ? syllableLength * 3 / 2 : syllableLength * 9 / 10;
    if (at >= mix.size()) break;
  }
  mix.resize(std::min(mix.size(), at + syllableLength / 2));
  std::vector<std::int16_t> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 30000.0f));
  }
  return samples;
}

std::string VoiceFileName(const Line& line) {
  if (line.number == kTestClip) return std::string(line.speaker->prefix) + "test.wav";
  char name[16];
  std::snprintf(name, sizeof name, "%s%04d.wav", line.speaker->prefix, line.number);
  return name;
}

bool WriteVoice(const std::filesystem::path& out, const Line& line) {
  VorbisEncodeOptions options;
  options.channels = 1;
  options.sampleRate = kRate;
  options.quality = 0.0f;
  const std::vector<std::int16_t> samples = Babble(line);
  std::vector<std::uint8_t> stream;
  std::string reason;
  if (!VorbisEncoder::Encode(samples.data(), samples.size(), options, stream, reason)) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return false;
  }
  const auto frames = static_cast<std::uint32_t>(samples.size());
  return WriteAsset(out / VoiceFileName(line), WaveWriter::Vorbis(1, kRate, frames, stream));
}

}  // namespace

bool MakeVoices(const std::filesystem::path& out) {
  for (const Line& line : kLines) {
    if (!WriteVoice(out, line)) return false;
  }
  return true;
}

bool MakeVoice(const std::filesystem::path& out, const char* prefix, int number, double pitch,
               double syllableSeconds, int syllables) {
  const Speaker speaker{prefix, pitch, syllableSeconds};
  return WriteVoice(out, {&speaker, number, syllables});
}

}  // namespace halcyra::demo
