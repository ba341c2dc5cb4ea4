// Movies in the whole game, headless: the pictures shown frame by frame on the virtual clock, the
// same in every run, a click that ends a movie without also answering the next wait, and the
// screen shot key saving the movie's picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codecs/PngFile.h"
#include "platform/files/PicturesFolder.h"
#include "tests/support/DemoRun.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/MovieFixtures.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

constexpr int kPictureMilliseconds = 40;
constexpr int kMovieStepMilliseconds = 16;

// The demo's archives with an opening of our own and a 20-picture movie (0.8 s), played by the
// software program; each presented frame's centre pixel and a hash of the whole frame are kept.
struct MovieRun {
  testing::DemoRun run;
  std::vector<std::uint32_t> centres;
  std::vector<std::size_t> hashes;
  std::int32_t variableA = 0;

  MovieRun() { EXPECT_TRUE(testing::WriteTestMovie(run.game.File("test.mpg"), 20, 700.0)); }

  void Play(const std::string& script, const std::string& input, int frames) {
    run.game.Write("scr/open.scr", script);
    // A finished script presents nothing more; the run then ends in virtual time.
    run.options.timeLimit = 20000;
    run.watchPixels = [&](const std::uint32_t* pixels, int width, int height) {
      centres.push_back(pixels[static_cast<std::size_t>(height / 2) * width + width / 2]);
      hashes.push_back(std::hash<std::string_view>()(std::string_view(
          reinterpret_cast<const char*>(pixels), sizeof(std::uint32_t) * width * height)));
    };
    run.Play(input, frames);
    if (run.finalState) variableA = run.finalState->variables[0];
    for (const MessageBoxRecord& box : run.boxes) {
      EXPECT_EQ(box.request.caption.find("MCIError"), std::string::npos) << box.request.text;
    }
  }

  // The first frame that shows the movie's first picture; -1 when none does.
  int FirstMovieFrame() const {
    for (std::size_t i = 0; i < centres.size(); ++i) {
      if (testing::MoviePictureIndex(centres[i]) == 0) return static_cast<int>(i);
    }
    return -1;
  }
};

// Each step of the movie shows the picture due at its time on the virtual clock: step m, 16 ms
// after the one before, shows picture m x 16 / 40, over the whole window. A second run presents
// exactly the same frames.
TEST(MovieTest, FramesShowThePictureDueAtTheirVirtualTimeAndRepeatExactly) {
  MovieRun first;
  first.Play("N\r\nmovie test\r\nA=1\r\nwait 0.2\r\n", "", 200);
  const int start = first.FirstMovieFrame();
  ASSERT_GE(start, 0);
  const int steps = 20 * kPictureMilliseconds / kMovieStepMilliseconds;
  ASSERT_LT(start + steps, static_cast<int>(first.centres.size()));
  for (int step = 0; step < steps; ++step) {
    EXPECT_EQ(testing::MoviePictureIndex(first.centres[start + step]),
              step * kMovieStepMilliseconds / kPictureMilliseconds)
        << "step " << step;
  }
  EXPECT_EQ(first.variableA, 1);  // the script went on after the movie's end
  MovieRun second;
  second.Play("N\r\nmovie test\r\nA=1\r\nwait 0.2\r\n", "", 200);
  EXPECT_EQ(second.hashes, first.hashes);
}

// A click during the movie ends it at once; the key wait after it still waits for its own click.
TEST(MovieTest, AClickEndsTheMovieWithoutAnsweringTheNextWait) {
  MovieRun run;
  const std::string script =
      "N\r\n"
      "window 0 0 400 800 200 64 72 28 4 _Window 20 8\r\n"
      "auto_ret_off\r\n"
      "movie test\r\n"
      "A=1\r\n"
      "\x82\xa0\x82\xa2\x82\xa4\r\n"
      "key\r\n"
      "A=2\r\n";
  run.Play(script, "12 click 400 300\n", 150);
  const int start = run.FirstMovieFrame();
  ASSERT_GE(start, 0);
  ASSERT_LT(start, 12);
  // The movie's last shown frame is the click's; later frames show the game again.
  int lastMovieFrame = start;
  for (int i = start; i < static_cast<int>(run.centres.size()); ++i) {
    if (testing::MoviePictureIndex(run.centres[i]) >= 0) lastMovieFrame = i;
  }
  EXPECT_LE(lastMovieFrame, 13);
  EXPECT_EQ(run.variableA, 1);
}

// F12 while a movie plays saves the movie's picture as the window shows it, and the movie goes
// on undisturbed: no frame of the game behind it shows in between.
TEST(MovieTest, TheScreenShotKeySavesTheMoviePictureShown) {
  MovieRun run;
  const testing::TempFolder pictures;
  const testing::EnvironmentOverride folder(PicturesFolder::kOverrideVariable,
                                            pictures.Path().c_str());
  run.Play("N\r\nmovie test\r\nA=1\r\n", "12 key F12\n", 150);
  const int start = run.FirstMovieFrame();
  ASSERT_GE(start, 0);
  ASSERT_LT(start, 12);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(pictures.Path())) {
    files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), 1u);
  PngImage image;
  std::string error;
  ASSERT_TRUE(ReadPngFile(files[0].string(), image, error)) << error;
  ASSERT_EQ(image.width, 800);
  ASSERT_EQ(image.height, 600);
  const std::uint32_t centre = image.pixels[300 * 800 + 400];
  EXPECT_GE(testing::MoviePictureIndex(centre), 1) << std::hex << centre;
  EXPECT_EQ(centre & 0xFFFFFFu, run.centres[12] & 0xFFFFFFu) << "not the picture on screen";
  int lastMovieFrame = start;
  for (int i = start; i < static_cast<int>(run.centres.size()); ++i) {
    if (testing::MoviePictureIndex(run.centres[i]) >= 0) lastMovieFrame = i;
  }
  for (int i = start; i <= lastMovieFrame; ++i) {
    EXPECT_GE(testing::MoviePictureIndex(run.centres[i]), 0) << "frame " << i << " shows the game";
  }
  EXPECT_EQ(run.variableA, 1);
}

}  // namespace
}  // namespace halcyra
