// The demo's opening movie (dawn over the harbour: the sky brightens, the sun rises out of the
// sea, the waves glitter, with a swelling chord) and the MIDI nocturne of the night scene.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "media/MidiFileWriter.h"
#include "platform/codecs/MovieEncoder.h"
#include "tools/demo-assets/DemoAssets.h"

namespace halcyra::demo {
namespace {

// Picture size in pixels, passed to MovieEncoder::Create and used for the pixel buffer (320 × 240
// = 76800 pixels).
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kPicturesPerSecond = 25;
// 75 pictures at 25 a second give the three seconds.
constexpr int kPictures = 75;  // three seconds
// Rows 0..149 are sky and rows 150..239 are sea.
constexpr int kHorizon = 150;

// Each channel is clamped before truncation, so sums past 255 saturate: Rgb(300, -5, 10.7) gives
// 0xFF FF 00 0A. Alpha is always opaque.
std::uint32_t Rgb(double red, double green, double blue) {
  auto byte = [](double value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0));
  };
  return 0xFF000000u | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

// Picture at progress t (0..1): the sky from night blue to dawn gold, the sun rising, the sea
// with moving glints.
void DrawDawn(std::vector<std::uint32_t>& pixels, double t, int picture) {
  const double sunX = kWidth * 0.5;
  // The sun's centre goes from row 180 at t = 0 to row 90 at t = 1; it is drawn only in sky rows,
  // so the sea hides it until its top edge (sunY - 22) crosses the horizon.
  const double sunY = kHorizon + 30 - 90 * t;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double dx = x - sunX;
      const double dy = y - sunY;
      std::uint32_t colour;
      if (y < kHorizon) {
        const double height = static_cast<double>(y) / kHorizon;
        // Gaussian glow around the sun: at about 77 pixels away (distance squared 6000) it has
        // fallen to 1/e.
        const double glow = std::exp(-(dx * dx + dy * dy) / 6000.0);
        colour = Rgb(30 + 200 * t * height + 120 * glow, 40 + 120 * t * height + 80 * glow,
                     90 + 60 * (1 - t) + 40 * glow);
        if (dx * dx + dy * dy < 22 * 22) colour = Rgb(255, 230 - 60 * (1 - t), 150);
      } else {
        // A sea pixel glints where the sine ridge tops 0.93 inside a band under the sun that
        // widens 0.8 pixels per row below the horizon; the phase moves 0.6 per picture, and the
        // glint is scaled by t, so there are none at t = 0.
        const double glint = std::sin(x * 0.35 + y * 0.9 - picture * 0.6) > 0.93 &&
                                     std::abs(dx) < 20 + (y - kHorizon) * 0.8
                                 ? 1.0
                                 : 0.0;
        colour = Rgb(20 + 60 * t + 180 * glint * t, 50 + 50 * t + 160 * glint * t,
                     100 + 40 * t + 120 * glint * t);
      }
      pixels[static_cast<std::size_t>(y) * kWidth + x] = colour;
    }
  }
}

// A C major chord swelling in and fading out over the movie's length.
std::vector<std::int16_t> ChordSound(std::size_t frames) {
  // Interleaved stereo, two samples per frame, both channels the same.
  std::vector<std::int16_t> sound(frames * 2);
  const double tones[] = {261.63, 329.63, 392.0, 523.25};
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / MovieEncoder::kSampleRate;
    const double progress = static_cast<double>(i) / static_cast<double>(frames);
    // Envelope goes 0 → 1 at the midpoint → 0 at the end.
    const double envelope = std::sin(std::numbers::pi * progress);
    double value = 0;
    for (double tone : tones) value += std::sin(2 * std::numbers::pi * tone * t);
    // Four sines sum to at most ±4, so peaks stay near ±10000, inside int16.
    const auto sample = static_cast<std::int16_t>(2500.0 * envelope * value);
    sound[2 * i] = sample;
    sound[2 * i + 1] = sample;
  }
  return sound;
}

// Eight seconds in A minor: a flute melody over string chords, at 90 beats a minute.
std::vector<std::uint8_t> Nocturne() {
  std::vector<MidiFileWriter::Note> notes;
  const std::uint8_t chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}};
  const std::uint8_t melody[16] = {76, 74, 72, 71, 72, 69, 72, 74, 71, 67, 71, 74, 76, 71, 68, 69};
  for (std::uint32_t bar = 0; bar < 4; ++bar) {
    // One chord per bar on channel 1, held 960 ticks; four melody notes per bar on channel 0, 240
    // ticks apart and 220 long, leaving short gaps.
    for (std::uint8_t key : chords[bar]) notes.push_back({bar * 960, 960, 1, key, 60});
    for (std::uint32_t beat = 0; beat < 4; ++beat) {
      notes.push_back({bar * 960 + beat * 240, 220, 0, melody[bar * 4 + beat], 90});
    }
  }
  // 666667 is 60,000,000 / 90, microseconds per beat at 90 beats a minute; channel 0 is paired
  // with 73 and channel 1 with 48.
  return MidiFileWriter::Build(240, 666667, {{0, 73}, {1, 48}}, notes);
}

}  // namespace

bool MakeMedia(const std::filesystem::path& out) {
  std::string error;
  const std::string moviePath = (out / "opening.mpg").string();
  const std::unique_ptr<MovieEncoder> encoder =
      MovieEncoder::Create(moviePath, kWidth, kHeight, kPicturesPerSecond, true, error);
  if (encoder == nullptr) {
    std::fprintf(stderr, "halcyra-demo-assets: cannot write %s: %s\n", moviePath.c_str(),
                 error.c_str());
    return false;
  }
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  // Integer division; a rate of 48000 would give 1920 frames per picture.
  const std::size_t framesPerPicture = MovieEncoder::kSampleRate / kPicturesPerSecond;
  const std::vector<std::int16_t> sound = ChordSound(framesPerPicture * kPictures);
  bool written = true;
  for (int picture = 0; picture < kPictures && written; ++picture) {
    // Dividing by kPictures - 1 makes the last picture reach t = 1 exactly.
    DrawDawn(pixels, static_cast<double>(picture) / (kPictures - 1), picture);
    // Each picture is followed by its own slice of sound (offset doubled for stereo); && skips the
    // sound when the picture fails.
    written = encoder->AddPicture(pixels.data()) &&
              encoder->AddSound(sound.data() + picture * framesPerPicture * 2, framesPerPicture);
  }
  // Finish runs only when every picture and slice was accepted.
  if (!written || !encoder->Finish()) {
    std::fprintf(stderr, "halcyra-demo-assets: cannot write %s: %s\n", moviePath.c_str(),
                 encoder->LastError().c_str());
    return false;
  }
  // The MIDI piece is written only after the movie is complete.
  return WriteAsset(out / "nocturne.mid", Nocturne());
}

}  // namespace halcyra::demo
