// Pictures whose headers declare more than the picture budget are refused by name before any
// memory is asked for, however small the file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/CDIBitmap.h"
#include "graphics/GraphicsTexts.h"
#include "tests/graphics/GraphicsFixtures.h"

namespace halcyra {
namespace {

using testing::Bytes;

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// About a kilobyte of RLE8 runs (255 pixels of index 1 each), then the end of the picture.
Bytes SmallRle8Stream() {
  Bytes stream;
  for (int run = 0; run < 500; ++run) stream.insert(stream.end(), {255, 1});
  stream.insert(stream.end(), {0, 1});
  return stream;
}

// A layered document of width x height whose layers each cover one pixel: a file of a few
// kilobytes that asks for layers frames of the whole canvas.
Bytes ManyLayerPsd(int width, int height, int layers) {
  testing::PsdDocument document;
  document.channels = 4;
  document.width = width;
  document.height = height;
  document.layerSection = true;
  document.storedLayerCount = -layers;
  for (int i = 0; i < layers; ++i) {
    document.layers.push_back({0, 0, 1, 1,
                               {{0, testing::RawBlock({1})},
                                {1, testing::RawBlock({2})},
                                {2, testing::RawBlock({3})},
                                {-1, testing::RawBlock({255})}}});
  }
  document.merged = testing::RawBlock(Bytes(4, 0));
  return testing::MakePsd(document);
}

struct OversizedPicture {
  const char* name;
  Bytes file;
};

TEST(PictureBudgetTest, OversizedPicturesAreRefusedByNameWithoutTheirMemory) {
  const std::vector<OversizedPicture> pictures = {
      {"cg\\rle8.bmp", testing::MakeBmp(16384, 16384, 8, 1, {0x000000, 0xFFFFFF}, SmallRle8Stream())},
      {"cg\\wide.bmp", testing::MakeBmp(20000, 1, 24, 0, {}, Bytes(60000, 0))},
      {"cg\\layers.psd", ManyLayerPsd(1158, 1158, 100)},
  };
  for (const OversizedPicture& picture : pictures) {
    testing::RecordingReporter reporter;
    GraphicsContext context;
    context.errors = &reporter;
    CDIBitmap bitmap(context);
    ASSERT_LT(picture.file.size(), 100000u) << picture.name;
    const long before = PeakResidentKilobytes();
    EXPECT_FALSE(bitmap.LoadPictureData(picture.file, picture.name)) << picture.name;
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << picture.name;
    EXPECT_FALSE(bitmap.IsValid()) << picture.name;
    ASSERT_EQ(reporter.reports.size(), 1u) << picture.name;
    EXPECT_EQ(reporter.reports[0].message, Tr(graphics_texts::kCannotCreateBitmap)) << picture.name;
    EXPECT_EQ(reporter.reports[0].detail, picture.name);
  }
}

TEST(PictureBudgetTest, APictureWithinTheBudgetLoads) {
  testing::RecordingReporter reporter;
  GraphicsContext context;
  context.errors = &reporter;
  CDIBitmap bitmap(context);
  ASSERT_TRUE(bitmap.LoadPictureData(ManyLayerPsd(64, 64, 3), "cg\\fine.psd"));
  EXPECT_EQ(bitmap.GetFrameCount(), 3);
  EXPECT_TRUE(reporter.reports.empty());
}

}  // namespace
}  // namespace halcyra
