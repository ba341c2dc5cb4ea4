#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/codecs/MovieDecoder.h"
#include "platform/codecs/MovieEncoder.h"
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

// A white movie of one size decodes into the window at its own aspect, centred, with black
// bars where it does not reach: 16:9 above and below, square at the sides, 4:3 fills it.
TEST(MovieCodecTest, PicturesKeepTheirAspectBetweenBlackBars) {
  struct Case {
    int width;
    int height;
    int barLeft;  // the picture's first column and row in the window
    int barTop;
  };
  const Case cases[] = {{320, 180, 0, 75}, {240, 240, 100, 0}, {400, 300, 0, 0}};
  testing::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::string error;
    {
      const std::unique_ptr<MovieEncoder> encoder =
          MovieEncoder::Create(folder.File("w.mpg"), c.width, c.height, 25, false, error);
      ASSERT_NE(encoder, nullptr) << error;
      const std::vector<std::uint32_t> white(static_cast<std::size_t>(c.width * c.height),
                                             0xFFFFFFFF);
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(encoder->AddPicture(white.data()));
      ASSERT_TRUE(encoder->Finish()) << encoder->LastError();
    }
    const std::unique_ptr<MovieDecoder> decoder =
        MovieDecoder::Open(folder.File("w.mpg"), kWidth, kHeight, 44100, error);
    ASSERT_NE(decoder, nullptr) << error;
    std::vector<std::uint32_t> pixels(kWidth * kHeight, 0x12345678);
    std::int64_t time = 0;
    ASSERT_TRUE(decoder->NextPicture(pixels.data(), time));
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * kWidth + x)]; };
    const auto isWhite = [](std::uint32_t pixel) { return (pixel & 0xFF) > 0xE0; };
    // Inside the picture, a pixel in from each edge is white; outside it, every bar is black.
    EXPECT_TRUE(isWhite(at(c.barLeft + 2, c.barTop + 2)));
    EXPECT_TRUE(isWhite(at(kWidth - 1 - c.barLeft - 2, kHeight - 1 - c.barTop - 2)));
    EXPECT_TRUE(isWhite(at(kWidth / 2, kHeight / 2)));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool bar = x < c.barLeft - 1 || x > kWidth - c.barLeft ||
                         y < c.barTop - 1 || y > kHeight - c.barTop;
        if (bar) {
          ASSERT_EQ(at(x, y), 0xFF000000u) << x << "," << y;
        }
      }
    }
  }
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
