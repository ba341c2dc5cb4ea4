// Speed of the media paths: the rate converter on one 22050 Hz channel, MIDI synthesis of a
// busy piece (aim: 50 times real time or more), and decoding and scaling one 800 x 600 movie
// picture (aim: 4 ms or less on one core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/Settings.h"
#include "media/CDS.h"
#include "media/MidiFileWriter.h"
#include "media/MidiPlayer.h"
#include "media/SoundBuffer.h"
#include "media/SoundErrorReporter.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/codecs/MovieDecoder.h"
#include "platform/codecs/MovieEncoder.h"

namespace halcyra {
namespace {

constexpr int kRate = 44100;
constexpr int kMovieWidth = 800;
constexpr int kMovieHeight = 600;
constexpr int kMoviePictures = 50;

class QuietReporter : public SoundErrorReporter {
 public:
  void Report(const MessageBoxRequest&) override {}
};

// The game's sound device on a null output that keeps nothing of what it plays.
bool OpenQuietDevice(NullAudioDevice& audio, CDS& device, benchmark::State& state) {
  audio.SetCapturing(false);
  if (device.OpenDevice(CDS::kChannels, CDS::kSampleRate, CDS::kBits)) return true;
  state.SkipWithError("the null device did not open");
  return false;
}

// One second of device output from a looping 22050 Hz mono tone: all of it through the
// band-limited converter.
void BM_ResampleOneChannel(benchmark::State& state) {
  NullAudioDevice audio;
  QuietReporter reporter;
  CDS device(audio, reporter);
  if (!OpenQuietDevice(audio, device, state)) return;
  const WaveFormat format = WaveFormat::Pcm16(1, 22050);
  std::uint32_t code = 0;
  std::unique_ptr<SoundBuffer> buffer = device.CreateBuffer(format, 2 * 22050 * 2, code);
  auto* samples = reinterpret_cast<std::int16_t*>(buffer->Data());
  for (int i = 0; i < 2 * 22050; ++i) {
    samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * 9000.0 * i / 22050));
  }
  buffer->SetPlayableBytes(buffer->Size());
  buffer->Play(true);
  for (auto _ : state) audio.PumpFrames(kRate);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResampleOneChannel)->Unit(benchmark::kMillisecond);

// Four bars of a piano and strings chord progression with a melody: about 12 voices at once.
std::vector<std::uint8_t> BusyPiece() {
  std::vector<MidiFileWriter::Note> notes;
  const std::uint8_t chords[4][3] = {{48, 52, 55}, {53, 57, 60}, {55, 59, 62}, {48, 52, 55}};
  for (std::uint32_t bar = 0; bar < 4; ++bar) {
    for (std::uint8_t key : chords[bar]) {
      notes.push_back({bar * 1920, 1920, 1, key, 80});
      notes.push_back({bar * 1920, 1920, 2, static_cast<std::uint8_t>(key + 12), 70});
    }
    for (std::uint32_t beat = 0; beat < 8; ++beat) {
      notes.push_back({bar * 1920 + beat * 240, 240, 0,
                       static_cast<std::uint8_t>(chords[bar][beat % 3] + 24), 100});
    }
  }
  return MidiFileWriter::Build(480, 500000, {{0, 0}, {1, 48}, {2, 0}}, notes);
}

void BM_MidiSynthesis(benchmark::State& state) {
  NullAudioDevice audio;
  QuietReporter reporter;
  CDS device(audio, reporter);
  if (!OpenQuietDevice(audio, device, state)) return;
  const std::vector<std::uint8_t> piece = BusyPiece();
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    if (device.Midi().Start(piece.data(), piece.size(), false, Settings().midi.soundFont, error) !=
        MidiPlayer::Result::kStarted) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.ResumeTiming();
    audio.PumpFrames(kRate);  // the first of the piece's eight seconds
  }
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MidiSynthesis)->Unit(benchmark::kMillisecond);

// Two seconds of moving stripes at full window size.
bool WriteBenchMovie(const std::string& path) {
  std::string error;
  const std::unique_ptr<MovieEncoder> encoder =
      MovieEncoder::Create(path, kMovieWidth, kMovieHeight, 25, false, error);
  if (encoder == nullptr) return false;
  std::vector<std::uint32_t> pixels(kMovieWidth * kMovieHeight);
  for (int picture = 0; picture < kMoviePictures; ++picture) {
    for (int y = 0; y < kMovieHeight; ++y) {
      for (int x = 0; x < kMovieWidth; ++x) {
        const auto shade = static_cast<std::uint32_t>((x + y + picture * 8) & 0xFF);
        pixels[static_cast<std::size_t>(y) * kMovieWidth + x] =
            0xFF000000u | shade << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 | (255 - shade);
      }
    }
    if (!encoder->AddPicture(pixels.data())) return false;
  }
  return encoder->Finish();
}

void BM_MoviePicture800x600(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("halcyra-bench-" + std::to_string(getpid()) + ".mpg"))
                               .string();
  if (!WriteBenchMovie(path)) {
    state.SkipWithError("the movie could not be written");
    return;
  }
  std::vector<std::uint32_t> pixels(kMovieWidth * kMovieHeight);
  std::unique_ptr<MovieDecoder> decoder;
  std::string error;
  std::int64_t time = 0;
  for (auto _ : state) {
    if (decoder == nullptr || !decoder->NextPicture(pixels.data(), time)) {
      state.PauseTiming();
      decoder = MovieDecoder::Open(path, kMovieWidth, kMovieHeight, kRate, error);
      state.ResumeTiming();
      if (decoder == nullptr || !decoder->NextPicture(pixels.data(), time)) {
        state.SkipWithError("the movie could not be decoded");
        break;
      }
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_MoviePicture800x600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halcyra
