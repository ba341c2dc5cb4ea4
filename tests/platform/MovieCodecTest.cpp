#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/codecs/MovieDecoder.h"
#include "tests/support/MovieFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToneMeter.h"

namespace halcyra {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Our encoder's movie decodes back to its pictures, in order, at 40 ms apart, scaled to the
// window, and to its tone.
TEST(MovieCodecTest, PicturesAndSoundComeBackInOrderAndOnTime) {
  testing::TempFolder folder;
  ASSERT_TRUE(testing::WriteTestMovie(folder.File("m.mpg"), 10, 1000.0));
  std::string error;
  const std::unique_ptr<MovieDecoder> decoder =
      MovieDecoder::Open(folder.File("m.mpg"), kWidth, kHeight, 44100, error);
  ASSERT_NE(decoder, nullptr) << error;
  EXPECT_TRUE(decoder->HasPictures());
  EXPECT_TRUE(decoder->HasSound());
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  std::vector<int> indices;
  std::vector<std::int64_t> times;
  std::int64_t time = 0;
  while (decoder->NextPicture(pixels.data(), time)) {
    indices.push_back(testing::MoviePictureIndex(pixels[300 * kWidth + 400]));
    // The picture covers the whole window.
    EXPECT_EQ(testing::MoviePictureIndex(pixels[0]), indices.back());
    EXPECT_EQ(testing::MoviePictureIndex(pixels[kWidth * kHeight - 1]), indices.back());
    times.push_back(time);
  }
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(times, (std::vector<std::int64_t>{0, 40, 80, 120, 160, 200, 240, 280, 320, 360}));

  std::vector<std::int16_t> sound(44100 * 2);
  const std::size_t frames = decoder->TakeSound(sound.data(), 44100);
  EXPECT_GE(frames, 17640u);  // 0.4 s
  EXPECT_LE(frames, 17640u + 2304u);  // and at most the codec's last padded frame
  const double level =
      testing::ToneAmplitude(testing::SideOf(sound, 1, 4410, 8820), 44100.0, 1000.0);
  EXPECT_NEAR(level, 12000.0, 1200.0);
  EXPECT_EQ(decoder->TakeSound(sound.data(), 100), 0u);
  EXPECT_TRUE(decoder->AtSoundEnd());
}

TEST(MovieCodecTest, FilesThatAreNoMovieAreRefusedWithTheLibrarysReason) {
  testing::TempFolder folder;
  folder.Write("text.mpg", std::string(4000, 'x'));
  folder.Write("empty.mpg", "");
  for (const char* name : {"text.mpg", "empty.mpg", "missing.mpg"}) {
    std::string error;
    EXPECT_EQ(MovieDecoder::Open(folder.File(name), kWidth, kHeight, 44100, error), nullptr)
        << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

}  // namespace
}  // namespace halcyra
