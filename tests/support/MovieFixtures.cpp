/*
 * Writes movies whose pictures can still be told apart after lossy decoding. MoviePictureColour
 * encodes a picture's number in its red, and MoviePictureIndex reads a decoded colour back into
 * that number. WriteTestMovie feeds the encoder one flat picture at a time and, when there is a
 * tone, one picture's worth of stereo sound after each.
 */
#include "tests/support/MovieFixtures.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/codecs/MovieEncoder.h"

namespace halcyra::testing {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kPicturesPerSecond = 25;

}  // namespace

std::uint32_t MoviePictureColour(int index) {
  const auto red = static_cast<std::uint32_t>(20 + 10 * index);
  // Red rises by 10 a picture, so indexes 0 to 23 keep it within one byte (20 to 250).
  return 0xFF000000u | red << 16 | 100u << 8 | 200u;
}

int MoviePictureIndex(std::uint32_t colour) {
  const int red = static_cast<int>(colour >> 16 & 0xFF);
  const int green = static_cast<int>(colour >> 8 & 0xFF);
  const int blue = static_cast<int>(colour & 0xFF);
  // Green and blue must lie within 6 of their fixed values, or the colour names no picture.
  if (std::abs(green - 100) > 6 || std::abs(blue - 200) > 6) return -1;
  const double index = (red - 20) / 10.0;
  const double nearest = std::round(index);
  // Red must be close to a step of 10: red 53 gives 3.3, which is 0.3 off, so index 3; red 54
  // gives 3.4, which is 0.4 off, so -1.
  return std::abs(index - nearest) < 0.35 ? static_cast<int>(nearest) : -1;
}

bool WriteTestMovie(const std::string& path, int pictures, double tone) {
  std::string error;
  const std::unique_ptr<MovieEncoder> encoder =
      MovieEncoder::Create(path, kWidth, kHeight, kPicturesPerSecond, tone > 0, error);
  if (encoder == nullptr) return false;
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  const int framesPerPicture = MovieEncoder::kSampleRate / kPicturesPerSecond;
  // Two samples a frame, left and right interleaved, both given the same value.
  std::vector<std::int16_t> sound(static_cast<std::size_t>(framesPerPicture) * 2);
  for (int picture = 0; picture < pictures; ++picture) {
    std::fill(pixels.begin(), pixels.end(), MoviePictureColour(picture));
    if (!encoder->AddPicture(pixels.data())) return false;
    // With no tone, no sound is added, matching the encoder that was created without sound when
    // tone <= 0.
    if (tone <= 0) continue;
    for (int i = 0; i < framesPerPicture; ++i) {
      // Time is counted from the movie's start, not the picture's, so the sine carries on without
      // a jump between pictures.
      const double t = static_cast<double>(picture * framesPerPicture + i) / MovieEncoder::kSampleRate;
      const auto value = static_cast<std::int16_t>(12000.0 * std::sin(2 * std::numbers::pi * tone * t));
      sound[2 * static_cast<std::size_t>(i)] = value;
      sound[2 * static_cast<std::size_t>(i) + 1] = value;
    }
    if (!encoder->AddSound(sound.data(), static_cast<std::size_t>(framesPerPicture))) return false;
  }
  return encoder->Finish();
}

}  // namespace halcyra::testing
