#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CDIBitmap.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/SdlAcceleratedRenderer.h"
#include "resource/CArcFile.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::Bytes;
using testing::MakeBmp;
using testing::MakePsd;
using testing::PsdDocument;
using testing::RawBlock;
using testing::RecordingReporter;
using testing::TempFolder;
using Pixels = std::vector<std::uint32_t>;

using testing::Argb;

using testing::Sjis;

Pixels FramePixels(const CDIBitmap& bitmap, int frame) {
  const std::uint32_t* bits = bitmap.GetBits(frame);
  return Pixels(bits, bits + bitmap.GetWidth() * bitmap.GetHeight());
}

// Width 3: each stored row is 9 bytes of pixels and 3 of padding; the bottom row comes first.
Bytes Bmp24Width3() {
  const Bytes rows = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,  //
                      11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  return MakeBmp(3, 2, 24, 0, {}, rows);
}

const Pixels kBmp24Pixels = {Argb(255, 13, 12, 11), Argb(255, 16, 15, 14), Argb(255, 19, 18, 17),
                             Argb(255, 3, 2, 1),    Argb(255, 6, 5, 4),    Argb(255, 9, 8, 7)};

const std::vector<std::uint32_t> kPalette = {0x000A0B0C, 0x00102030, 0x00FFEEDD};

class CDIBitmapTest : public ::testing::Test {
 protected:
  CDIBitmapTest() { context_.errors = &reporter_; }
  // Surfaces made from here on get textures of an off-screen renderer of 8 x 8 pixels.
  std::unique_ptr<SdlAcceleratedRenderer> UseOffscreenRenderer() {
    auto renderer = SdlAcceleratedRenderer::CreateOffscreen(8, 8);
    context_.accelerated = renderer.get();
    return renderer;
  }

  RecordingReporter reporter_;
  GraphicsContext context_;
};

TEST_F(CDIBitmapTest, TrueColourRowsArePaddedAndStoredBottomUp) {
  const Bytes file = Bmp24Width3();
  ASSERT_EQ(file.size(), 54u + 24u);
  CDIBitmap bitmap(context_);
  ASSERT_TRUE(bitmap.LoadBmpData(file, "cg\\a.bmp"));
  EXPECT_EQ(bitmap.GetWidth(), 3);
  EXPECT_EQ(bitmap.GetHeight(), 2);
  EXPECT_EQ(bitmap.GetFrameCount(), 1);
  EXPECT_TRUE(bitmap.HasAlpha());
  EXPECT_EQ(FramePixels(bitmap, 0), kBmp24Pixels);
}

TEST_F(CDIBitmapTest, IndexedRowsGoThroughThePalette) {
  // Width 3, stride 4; index 5 lies beyond the 3-entry palette and gives opaque black.
  const Bytes rows = {0, 1, 2, 9,  //
                      2, 5, 0, 9};
  CDIBitmap bitmap(context_);
  ASSERT_TRUE(bitmap.LoadBmpData(MakeBmp(3, 2, 8, 0, kPalette, rows), "cg\\i.bmp"));
  EXPECT_EQ(FramePixels(bitmap, 0), (Pixels{0xFFFFEEDD, 0xFF000000, 0xFF0A0B0C,  //
                                            0xFF0A0B0C, 0xFF102030, 0xFFFFEEDD}));
}

TEST_F(CDIBitmapTest, Rle8FillsFromTheBottomWithItsEscapes) {
  // Width 4, height 3. Bottom row: 2 x index 1, then 3 literal indices 2 0 1 (the last beyond
  // the edge) padded to even; a 0 2 skip that does not move; one index 2; then a run of 4.
  const Bytes stream = {2, 1, 0, 3, 2, 0, 1, 0,  //
                        0, 0,                    // end of line
                        0, 2, 5, 5,              // skipped, no move
                        1, 2, 0, 0,              // one pixel, end of line
                        4, 1, 0, 1};             // top row, end of picture
  CDIBitmap bitmap(context_);
  ASSERT_TRUE(bitmap.LoadBmpData(MakeBmp(4, 3, 8, 1, kPalette, stream), "cg\\r.bmp"));
  const std::uint32_t p0 = 0xFF0A0B0C;
  const std::uint32_t p1 = 0xFF102030;
  const std::uint32_t p2 = 0xFFFFEEDD;
  EXPECT_EQ(FramePixels(bitmap, 0), (Pixels{p1, p1, p1, p1,  //
                                            p2, p0, p0, p0,  //
                                            p1, p1, p2, p0}));
}

// The depths painting programs write besides 24 and 8 bits. Masks of compression 3 and 6 follow
// the 40-byte header (written here where a palette would go).
TEST_F(CDIBitmapTest, MaskedAndPackedDepthsDecode) {
  struct Case {
    const char* label;
    Bytes file;
    Pixels pixels;  // top row first
  };
  const std::uint32_t p0 = 0xFF0A0B0C;
  const std::uint32_t p1 = 0xFF102030;
  const std::uint32_t p2 = 0xFFFFEEDD;
  const std::uint32_t white = 0xFFFFFFFF;
  const std::uint32_t black = 0xFF000000;
  const Case cases[] = {
      // The fourth byte of a plain 32-bit pixel is not alpha.
      {"32 bits", MakeBmp(2, 1, 32, 0, {}, {1, 2, 3, 0x55, 4, 5, 6, 0}),
       {Argb(255, 3, 2, 1), Argb(255, 6, 5, 4)}},
      // 5-5-5: a channel value of 1 widens to 8 (00001 -> 00001000).
      {"16 bits", MakeBmp(2, 1, 16, 0, {}, {0xFF, 0x7F, 0x21, 0x04}),
       {white, Argb(255, 8, 8, 8)}},
      {"16 bits 5-6-5", MakeBmp(1, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x0F, 0, 0}),
       {Argb(255, 8, 255, 0)}},
      {"32 bits with alpha",
       MakeBmp(1, 1, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {10, 20, 30, 128}),
       {Argb(128, 30, 20, 10)}},
      // Wider than the several pixels a row loop may take at once: the leftover pixels too.
      {"32 bits with alpha, six pixels",
       MakeBmp(6, 1, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
               {1, 2, 3, 0, 4, 5, 6, 64, 7, 8, 9, 128, 10, 11, 12, 255, 13, 14, 15, 1, 16, 17, 18,
                200}),
       {Argb(0, 3, 2, 1), Argb(64, 6, 5, 4), Argb(128, 9, 8, 7), Argb(255, 12, 11, 10),
        Argb(1, 15, 14, 13), Argb(200, 18, 17, 16)}},
      // 9 pixels of 1 bit: a row of 2 bytes padded to 4.
      {"1 bit", MakeBmp(9, 1, 1, 0, {0, 0xFFFFFF}, {0xA0, 0x80, 0, 0}),
       {white, black, white, black, black, black, black, black, white}},
      {"4 bits", MakeBmp(3, 1, 4, 0, kPalette, {0x12, 0x00, 0, 0}), {p1, p2, p0}},
      // RLE4, width 4: the bottom row a run of 1 2 1 2; the top row three literal indices 2 1 0
      // and the end of the picture; the pixel no run reaches takes entry 0.
      {"RLE4", MakeBmp(4, 2, 4, 2, kPalette, {4, 0x12, 0, 0, 0, 3, 0x21, 0x00, 0, 1}),
       {p2, p1, p0, p0, p1, p2, p1, p2}},
  };
  for (const Case& c : cases) {
    CDIBitmap bitmap(context_);
    ASSERT_TRUE(bitmap.LoadBmpData(c.file, "cg\\d.bmp")) << c.label;
    EXPECT_EQ(FramePixels(bitmap, 0), c.pixels) << c.label;
  }
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(CDIBitmapTest, DataOffsetOfTheFileHeaderIsHonoured) {
  Bytes rows = {7, 7, 7, 7};  // four bytes nobody should read, then the real rows
  const Bytes real = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
                      11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  rows.insert(rows.end(), real.begin(), real.end());
  CDIBitmap bitmap(context_);
  ASSERT_TRUE(bitmap.LoadBmpData(MakeBmp(3, 2, 24, 0, {}, rows, 58), "cg\\o.bmp"));
  EXPECT_EQ(FramePixels(bitmap, 0), kBmp24Pixels);
}

TEST_F(CDIBitmapTest, BrokenBitmapsAreRefusedWithTheirReason) {
  struct Case {
    const char* label;
    Bytes file;
    const char* message;  // UTF-8
  };
  Bytes truncated = Bmp24Width3();
  truncated.resize(truncated.size() - 4);
  Bytes endless = MakeBmp(2, 1, 8, 1, kPalette, {2, 1, 0, 0});  // no end of picture
  const Case cases[] = {
      {"2 bits", MakeBmp(1, 1, 2, 0, kPalette, {0, 0, 0, 0}), "サポートされない色数"},
      {"RLE8 of 24 bits", MakeBmp(1, 1, 24, 1, {}, {0, 1}), "サポートされない色数"},
      {"RLE4 of 8 bits", MakeBmp(1, 1, 8, 2, kPalette, {0, 1}), "サポートされない色数"},
      {"masks of 24 bits", MakeBmp(1, 1, 24, 3, {0xFF0000, 0xFF00, 0xFF}, {0, 0, 0, 0}),
       "サポートされない色数"},
      {"16 bits without their masks", MakeBmp(1, 1, 16, 3, {}, {}), "ファイルが正常に読み込めない"},
      {"truncated rows", truncated, "ファイルが正常に読み込めない"},
      {"truncated header", Bytes(30, 'B'), "ファイルが正常に読み込めない"},
      {"RLE without its end", endless, "ファイルが正常に読み込めない"},
      {"zero width", MakeBmp(0, 1, 24, 0, {}, {0, 0, 0, 0}), "ビットマップが作成できません"},
      {"absurd width", MakeBmp(100000, 1, 24, 0, {}, {}), "ビットマップが作成できません"},
  };
  for (const Case& c : cases) {
    reporter_.reports.clear();
    CDIBitmap bitmap(context_);
    EXPECT_FALSE(bitmap.LoadBmpData(c.file, "cg\\bad.bmp")) << c.label;
    EXPECT_FALSE(bitmap.IsValid()) << c.label;
    ASSERT_FALSE(reporter_.reports.empty()) << c.label;
    EXPECT_EQ(reporter_.reports[0].message, Sjis(c.message)) << c.label;
  }
}

TEST_F(CDIBitmapTest, CreateMakesClearOrOpaqueFramesAndRefusesAbsurdSizes) {
  CDIBitmap bitmap(context_);
  ASSERT_TRUE(bitmap.Create(3, 2, 4, true, false));
  EXPECT_TRUE(bitmap.HasAlpha());
  EXPECT_EQ(bitmap.GetFrameCount(), 4);
  EXPECT_EQ(FramePixels(bitmap, 3), Pixels(6, 0xFF000000));
  ASSERT_TRUE(bitmap.Create(3, 2, 1, false, false));
  EXPECT_FALSE(bitmap.HasAlpha());
  EXPECT_EQ(FramePixels(bitmap, 0), Pixels(6, 0));
  EXPECT_EQ(bitmap.GetBits(1), nullptr);

  struct Size {
    int width, height, frames;
  };
  for (const Size& size :
       {Size{0, 5, 1}, Size{5, -1, 1}, Size{5, 5, 0}, Size{5, 5, 201}, Size{20000, 5, 1}}) {
    reporter_.reports.clear();
    EXPECT_FALSE(bitmap.Create(size.width, size.height, size.frames, false, false));
    EXPECT_FALSE(bitmap.IsValid());
    EXPECT_EQ(bitmap.GetWidth(), 0);
    ASSERT_EQ(reporter_.reports.size(), 1u);
    EXPECT_EQ(reporter_.reports[0].message, Sjis("ビットマップが作成できません"));
  }
}

TEST_F(CDIBitmapTest, SoftwareFillAlwaysFillsFrameZero) {
  CDIBitmap bitmap(context_);
  ASSERT_TRUE(bitmap.Create(2, 2, 3, false, false));
  EXPECT_TRUE(bitmap.Fill(0x12345678, 2));
  EXPECT_EQ(FramePixels(bitmap, 0), Pixels(4, 0x12345678));
  EXPECT_EQ(FramePixels(bitmap, 2), Pixels(4, 0));
}

TEST_F(CDIBitmapTest, AcceleratedFillFillsTheGivenFrameAndReachesTheTexture) {
  const auto renderer = UseOffscreenRenderer();
  ASSERT_NE(renderer, nullptr);
  CDIBitmap bitmap(context_);
  ASSERT_TRUE(bitmap.Create(2, 2, 3, false, true));
  EXPECT_TRUE(bitmap.Fill(0xFF336699, 2));
  EXPECT_EQ(FramePixels(bitmap, 0), Pixels(4, 0));
  EXPECT_EQ(FramePixels(bitmap, 2), Pixels(4, 0xFF336699));
  // The render target's texture holds the uploaded pixels: read them back through the device.
  AcceleratedTexture* texture = bitmap.GetTargetSurface(2);
  ASSERT_NE(texture, nullptr);
  Pixels readBack(4, 0);
  ASSERT_TRUE(renderer->ReadPixels(texture, readBack.data(), 2));
  EXPECT_EQ(readBack, Pixels(4, 0xFF336699));
  EXPECT_TRUE(reporter_.boxes.empty());
}

// Only the pixels an unlock marks cross to the texture: a pixel written outside the marked area
// stays behind in the texture, one inside arrives.
TEST_F(CDIBitmapTest, ATextureTakesOnlyTheAreaMarkedChanged) {
  const auto renderer = UseOffscreenRenderer();
  ASSERT_NE(renderer, nullptr);
  CDIBitmap bitmap(context_);
  ASSERT_TRUE(bitmap.Create(2, 2, 1, false, true));
  ASSERT_NE(bitmap.GetTexture(0), nullptr);  // the whole picture, uploaded once
  std::uint32_t* pixels = bitmap.GetBits(0);
  pixels[0] = 0xFF112233;  // outside the area marked below
  pixels[3] = 0xFF445566;
  ASSERT_TRUE(bitmap.UnlockArea(0, ScreenRect{1, 1, 1, 1}));
  AcceleratedTexture* texture = bitmap.GetTexture(0);
  ASSERT_NE(texture, nullptr);
  Pixels readBack(4, 0);
  ASSERT_TRUE(renderer->ReadPixels(texture, readBack.data(), 2));
  EXPECT_EQ(readBack, (Pixels{0, 0, 0, 0xFF445566}));
}

TEST_F(CDIBitmapTest, PicturesLoadByExtensionFromLooseFiles) {
  TempFolder folder;
  const Bytes bmp = Bmp24Width3();
  folder.Write("cg/Title.BMP", std::string(bmp.begin(), bmp.end()));
  PsdDocument document;
  document.width = 1;
  document.height = 1;
  document.merged = RawBlock({1, 2, 3});
  const Bytes psd = MakePsd(document);
  folder.Write("cg/pic.psd", std::string(psd.begin(), psd.end()));
  const std::string base = folder.Path().string() + "\\cg\\";

  CDIBitmap bitmap(context_);
  ASSERT_TRUE(bitmap.LoadPicture(base + "Title.BMP"));
  EXPECT_EQ(FramePixels(bitmap, 0), kBmp24Pixels);
  ASSERT_TRUE(bitmap.LoadPicture(base + "pic.psd"));
  EXPECT_EQ(FramePixels(bitmap, 0), Pixels{Argb(255, 1, 2, 3)});
  EXPECT_TRUE(reporter_.reports.empty());

  EXPECT_FALSE(bitmap.LoadPicture(base + "missing.bmp"));
  EXPECT_FALSE(bitmap.LoadPicture(base + "missing.psd"));
  EXPECT_EQ(reporter_.Messages(),
            (std::vector<std::string>{Sjis("メモリが足りない、またはファイルが開けない"),
                                      Sjis("ファイルが開けない")}));
  EXPECT_EQ(reporter_.reports[0].detail, base + "missing.bmp");
}

TEST_F(CDIBitmapTest, ArchivedCompressedPicturesLoadLikeLooseOnes) {
  TempFolder folder;
  PsdDocument document;
  document.width = 40;
  document.height = 30;
  Bytes planes;
  for (int i = 0; i < 3 * 40 * 30; ++i) planes.push_back(static_cast<std::uint8_t>(i / 7));
  document.merged = RawBlock(planes);
  const Bytes psd = MakePsd(document);
  const Bytes bmp = Bmp24Width3();
  folder.Write("in/stored.psd", std::string(psd.begin(), psd.end()));
  folder.Write("in/stored.bmp", std::string(bmp.begin(), bmp.end()));
  ASSERT_EQ(testing::RunTool(
                folder, {"arc", "pack", folder.File("cg.dat"), folder.File("in"), "--scramble"}),
            0)
      << folder.Read("stderr.txt");
  CArcFile archive;
  ASSERT_TRUE(archive.Open(folder.File("cg.dat"), true, false));
  context_.pictures = &archive;

  CDIBitmap loose(context_);
  ASSERT_TRUE(loose.LoadPsdData(psd, "loose.psd"));
  CDIBitmap stored(context_);
  ASSERT_TRUE(stored.LoadPicture("cg\\nowhere\\STORED.psd"));
  EXPECT_EQ(FramePixels(stored, 0), FramePixels(loose, 0));
  ASSERT_TRUE(stored.LoadPicture("cg\\stored.bmp"));
  EXPECT_EQ(FramePixels(stored, 0), kBmp24Pixels);
  EXPECT_TRUE(reporter_.reports.empty());
}

}  // namespace
}  // namespace halcyra
