#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/codecs/PngFile.h"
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
using testing::RunTool;
using testing::TempFolder;

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The rows of a PNG halcyra-tool wrote, decoded: each row a 0 byte and the pixels' red, green,
// blue and alpha bytes; empty when the file cannot be read.
std::string PngRows(const std::string& path) {
  PngImage image;
  std::string error;
  if (!ReadPngFile(path, image, error)) return {};
  std::string rows;
  for (int y = 0; y < image.height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.pixels[static_cast<std::size_t>(y * image.width + x)];
      for (int shift : {16, 8, 0, 24}) rows.push_back(static_cast<char>(pixel >> shift));
    }
  }
  return rows;
}

// A 3 x 2 document with transparency: layer 1 covers (1..2, 1) with red 7 8, green 9 10,
// blue 11 12 and transparency 200 100.
Bytes LayeredPsd() {
  PsdDocument document;
  document.channels = 4;
  document.width = 3;
  document.height = 2;
  document.layerSection = true;
  document.storedLayerCount = -2;
  document.layers.push_back(
      {0,
       0,
       1,
       1,
       {{0, RawBlock({1})}, {1, RawBlock({2})}, {2, RawBlock({3})}, {-1, RawBlock({255})}}});
  document.layers.push_back({1,
                             1,
                             2,
                             3,
                             {{0, RawBlock({7, 8})},
                              {1, RawBlock({9, 10})},
                              {2, RawBlock({11, 12})},
                              {-1, RawBlock({200, 100})}}});
  document.merged = RawBlock(Bytes(4 * 6, 0));
  return MakePsd(document);
}

TEST(PictureToolTest, WritesTheDecodedPixelsOfALooseBitmap) {
  TempFolder folder;
  // 2 x 1, 24 bits: blue, green, red per pixel, padded to 8 bytes.
  folder.Write("small.bmp", AsText(MakeBmp(2, 1, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0})));
  ASSERT_EQ(RunTool(folder, {"picture", folder.File("small.bmp"), "--out", folder.File("o.png")}),
            0)
      << folder.Read("stderr.txt");
  EXPECT_EQ(folder.Read("stdout.txt"), "2x1 frames=1\n");
  const std::string expected = {0, 3, 2, 1, '\xff', 6, 5, 4, '\xff'};
  EXPECT_EQ(PngRows(folder.File("o.png")), expected);
}

TEST(PictureToolTest, FindsArchivedLayersAndKeepsTheirAlpha) {
  TempFolder folder;
  folder.Write("in/Layers.psd", AsText(LayeredPsd()));
  ASSERT_EQ(
      RunTool(folder, {"arc", "pack", folder.File("cg.dat"), folder.File("in"), "--scramble"}), 0)
      << folder.Read("stderr.txt");
  ASSERT_EQ(RunTool(folder, {"picture", "cg/layers.psd", "--dir", folder.Path().string(), "--frame",
                             "1", "--out", folder.File("layer.png")}),
            0)
      << folder.Read("stderr.txt");
  EXPECT_EQ(folder.Read("stdout.txt"), "3x2 frames=2\n");
  const std::string expected = {0, 0, 0, 0, 0, 0, 0, 0,  0,      0, 0,  0,  0,  //
                                0, 0, 0, 0, 0, 7, 9, 11, '\xc8', 8, 10, 12, 100};
  EXPECT_EQ(PngRows(folder.File("layer.png")), expected);
}

TEST(PictureToolTest, InfoOnlyAndFailures) {
  TempFolder folder;
  folder.Write("p.psd", AsText(LayeredPsd()));
  ASSERT_EQ(RunTool(folder,
                    {"picture", folder.File("p.psd"), "--info", "--out", folder.File("none.png")}),
            0);
  EXPECT_EQ(folder.Read("stdout.txt"), "3x2 frames=2\n");
  EXPECT_FALSE(folder.Exists("none.png"));

  EXPECT_EQ(RunTool(folder, {"picture", folder.File("p.psd"), "--frame", "2", "--out",
                             folder.File("none.png")}),
            1);
  EXPECT_NE(folder.Read("stderr.txt").find("no frame 2"), std::string::npos);

  folder.Write("broken.psd", "8BPS");
  EXPECT_EQ(RunTool(folder, {"picture", folder.File("broken.psd")}), 1);
  EXPECT_NE(folder.Read("stderr.txt").find("イメージ情報が取得できない"), std::string::npos)
      << folder.Read("stderr.txt");

  // A picture found nowhere is said so in words, without the reader's fault number.
  EXPECT_EQ(RunTool(folder, {"picture", "--dir", folder.Path().string(), "missing.bmp"}), 1);
  EXPECT_EQ(folder.Read("stderr.txt"),
            "halcyra-tool picture: cannot find missing.bmp: it is neither a file here nor a "
            "member of cg2.dat or cg.dat; check the name, or give the game's folder with --dir\n");
}

// The pixels of a PNG as libpng reads them; empty when it cannot be read.
std::vector<std::uint32_t> PngPixels(const std::string& path) {
  PngImage image;
  std::string error;
  return ReadPngFile(path, image, error) ? image.pixels : std::vector<std::uint32_t>();
}

// Where a converted picture, decoded by the engine, differs from the PNG it was made from: only
// alpha counts where the PNG's pixel is fully transparent. Empty when none.
std::string PixelDifferences(const std::vector<std::uint32_t>& expected,
                             const std::vector<std::uint32_t>& actual) {
  if (expected.size() != actual.size() || expected.empty()) {
    return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size());
  }
  std::string found;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const bool same = (expected[i] >> 24) == 0 ? (actual[i] >> 24) == 0 : expected[i] == actual[i];
    if (!same && found.size() < 200) found += " " + std::to_string(i);
  }
  return found;
}

// The PNG converted to OUT, then OUT decoded by the engine (through the tool) back to a PNG.
std::string ConvertAndDecode(const TempFolder& folder, const std::string& png,
                             const std::string& out) {
  if (RunTool(folder, {"picture", folder.File(png), "--out", folder.File(out)}) != 0) {
    return "convert: " + folder.Read("stderr.txt");
  }
  if (RunTool(folder, {"picture", folder.File(out), "--out", folder.File("back.png")}) != 0) {
    return "decode: " + folder.Read("stderr.txt");
  }
  return PixelDifferences(PngPixels(folder.File(png)), PngPixels(folder.File("back.png")));
}

TEST(PictureToolTest, ConvertsAPngWithAlphaToPsdAndBmpTheEngineReadsTheSame) {
  // Opaque, half and barely transparent, and fully transparent pixels over three rows.
  const std::vector<std::uint32_t> pixels = {
      0xFF102030, 0x80FF0000, 0x0100FF00, 0x000000FF, 0xFFFFFFFF,
      0x40123456, 0xFF000000, 0xC0ABCDEF, 0x00FFFFFF, 0x7F7F7F7F,
      0xFE010203, 0x20E0D0C0, 0xFF00FF00, 0x10FF00FF, 0x00000000};
  for (const char* out : {"out.psd", "out.bmp", "OUT.PSD"}) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(WritePngFile(folder.File("in.png"), pixels.data(), 5, 3, 5, false, error))
        << error;
    EXPECT_EQ(ConvertAndDecode(folder, "in.png", out), "") << out;
    EXPECT_EQ(folder.Read("stdout.txt"), "5x3 frames=1\n") << out;
  }
}

TEST(PictureToolTest, RefusesToConvertWhatItCannotRead) {
  TempFolder folder;
  folder.Write("photo.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10));
  folder.Write("broken.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  EXPECT_EQ(RunTool(folder, {"picture", folder.File("photo.jpg"), "--out", folder.File("a.psd")}),
            1);
  EXPECT_NE(folder.Read("stderr.txt").find("photo.jpg is a JPEG picture"), std::string::npos)
      << folder.Read("stderr.txt");
  EXPECT_EQ(RunTool(folder, {"picture", folder.File("broken.png"), "--out", folder.File("a.bmp")}),
            1);
  EXPECT_NE(folder.Read("stderr.txt").find("cannot read " + folder.File("broken.png")),
            std::string::npos)
      << folder.Read("stderr.txt");
  EXPECT_FALSE(folder.Exists("a.psd"));
  EXPECT_FALSE(folder.Exists("a.bmp"));
}

// A PNG header declaring width x height 8-bit RGBA pixels; the pixel data never comes.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  std::string header("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (const std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(value >> shift);
  }
  return header + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

// A PNG the game would refuse for its size is refused from its header, before any decoding:
// too large a side, or too many bytes decoded with sides the engine takes.
TEST(PictureToolTest, RefusesAPngPastThePictureBudgetBeforeDecoding) {
  const struct {
    std::uint32_t width;
    std::uint32_t height;
    const char* says;
  } cases[] = {{16384, 16384, "16384 x 16384 pixels (1024 MB decoded)"},
               {9000, 9000, "9000 x 9000 pixels (308 MB decoded)"},
               {20000, 1, "20000 x 1 pixels (0 MB decoded)"}};
  for (const auto& test : cases) {
    TempFolder folder;
    folder.Write("huge.png", PngHeader(test.width, test.height));
    EXPECT_EQ(RunTool(folder, {"picture", folder.File("huge.png"), "--out", folder.File("a.psd")}),
              1);
    const std::string said = folder.Read("stderr.txt");
    EXPECT_NE(said.find(std::string(test.says) + " is past the engine's picture budget"),
              std::string::npos)
        << said;
    EXPECT_FALSE(folder.Exists("a.psd"));
  }
}

// PNGs as ImageMagick writes them: with alpha at 8 and 16 bits, grey with alpha, a palette.
TEST(PictureToolTest, ConvertsImageMagicksPngsKeepingTheirPixels) {
  if (std::string(HALCYRA_CONVERT_PATH).empty()) GTEST_SKIP() << "ImageMagick is not installed";
  constexpr char kBase[] =
      "-seed 7 -size 37x21 plasma:fractal -alpha set -channel A -fx i/w +channel";
  const std::vector<std::string> kinds = {
      std::string(kBase) + " -depth 8 PNG32:in.png",
      std::string(kBase) + " -depth 16 PNG64:in.png",
      std::string(kBase) + " -colorspace Gray -depth 8 in.png",
      "-seed 7 -size 37x21 plasma:fractal -colors 40 -type Palette PNG8:in.png",
  };
  for (const std::string& kind : kinds) {
    for (const char* out : {"out.psd", "out.bmp"}) {
      TempFolder folder;
      const std::string command = "cd '" + folder.Path().string() + "' && '" +
                                  HALCYRA_CONVERT_PATH + "' " + kind + " 2>convert-errors.txt";
      const int status = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << kind << folder.Read("convert-errors.txt");
      EXPECT_EQ(ConvertAndDecode(folder, "in.png", out), "") << kind << " -> " << out;
    }
  }
}

// Layered documents as GIMP and Krita write them (tests/fixtures/pictures/make-fixtures.sh):
// flattened by the tool, then decoded as the engine decodes the result, each is within one level
// of the painting program's own flattening (hidden layers, opacity, blend modes, a group).
TEST(PictureToolTest, FlattensLayeredDocumentsAsTheirPaintingProgramDoes) {
  const std::string fixtures = std::string(HALCYRA_SOURCE_DIR) + "/tests/fixtures/pictures/";
  const std::pair<std::string, std::string> cases[] = {
      {"gimp-sprite", "64x48, 7 layers"}, {"gimp-modes", "96x32, 15 layers"},
      {"krita-sprite", "64x48, 7 layers"}};  // Krita's group marks its end with a layer
  for (const auto& [name, made] : cases) {
    SCOPED_TRACE(name);
    TempFolder folder;
    const std::string document = fixtures + name + ".psd";
    ASSERT_EQ(RunTool(folder, {"picture", document, "--flatten", folder.File("flat.psd")}), 0)
        << folder.Read("stderr.txt");
    EXPECT_EQ(folder.Read("stdout.txt"), made + " -> " + folder.File("flat.psd") + "\n");
    ASSERT_EQ(
        RunTool(folder, {"picture", folder.File("flat.psd"), "--out", folder.File("flat.png")}), 0)
        << folder.Read("stderr.txt");
    const std::vector<std::uint32_t> expected = PngPixels(fixtures + name + ".png");
    const std::vector<std::uint32_t> flat = PngPixels(folder.File("flat.png"));
    ASSERT_EQ(flat.size(), expected.size());
    ASSERT_FALSE(flat.empty());
    int worst = 0;
    for (std::size_t i = 0; i < flat.size(); ++i) {
      // A transparent pixel has no colour to compare.
      const int shift = (expected[i] >> 24) == 0 && (flat[i] >> 24) == 0 ? 24 : 0;
      for (int byte = shift; byte < 32; byte += 8) {
        const int a = static_cast<int>((expected[i] >> byte) & 0xFF);
        const int b = static_cast<int>((flat[i] >> byte) & 0xFF);
        worst = std::max(worst, std::abs(a - b));
      }
    }
    EXPECT_LE(worst, 1);
  }
}

// The engine plays a layered document's layers as cells, so the tool says how to flatten one;
// a document it cannot read is refused with the reason.
TEST(PictureToolTest, ALayeredDocumentGetsTheAdviceToFlattenIt) {
  TempFolder folder;
  const std::string document =
      std::string(HALCYRA_SOURCE_DIR) + "/tests/fixtures/pictures/gimp-sprite.psd";
  ASSERT_EQ(RunTool(folder, {"picture", document, "--info"}), 0);
  EXPECT_EQ(folder.Read("stdout.txt"), "64x48 frames=7\n");
  EXPECT_NE(folder.Read("stderr.txt").find("has 7 layers, which the engine plays as animation "
                                           "cells; to show it as one still picture, flatten it: "
                                           "halcyra-tool picture " + document +
                                           " --flatten OUT.psd"),
            std::string::npos)
      << folder.Read("stderr.txt");
  std::filesystem::create_directory(folder.Path() / "cg");
  std::filesystem::copy_file(document, folder.Path() / "cg" / "sprite.psd");
  ASSERT_EQ(RunTool(folder, {"arc", "pack", folder.File("cg.dat"), folder.File("cg")}), 0)
      << folder.Read("stderr.txt");
  EXPECT_NE(folder.Read("stderr.txt").find("sprite.psd has 7 layers, which the engine plays as "
                                           "animation cells; if they make one still picture, "
                                           "flatten it first"),
            std::string::npos)
      << folder.Read("stderr.txt");

  // Refused with the reason: a broken document, and one too large to flatten (its layers'
  // canvases would take gigabytes).
  folder.Write("broken.psd", "8BPS");
  PsdDocument huge;
  huge.channels = 4;
  huge.width = 8192;
  huge.height = 8192;
  huge.layerSection = true;
  huge.storedLayerCount = -1;
  huge.layers.push_back(
      {0, 0, 1, 1,
       {{0, RawBlock({1})}, {1, RawBlock({2})}, {2, RawBlock({3})}, {-1, RawBlock({255})}}});
  folder.Write("huge.psd", AsText(MakePsd(huge)));
  const std::pair<const char*, const char*> refused[] = {
      {"broken.psd", "cannot flatten"},
      {"huge.psd", "8192x8192 pixels; flattening takes documents of up to 8388608 pixels"}};
  for (const auto& [name, words] : refused) {
    EXPECT_EQ(RunTool(folder, {"picture", folder.File(name), "--flatten",
                               folder.File("flat.psd")}),
              1);
    EXPECT_NE(folder.Read("stderr.txt").find(words), std::string::npos)
        << folder.Read("stderr.txt");
    EXPECT_FALSE(folder.Exists("flat.psd"));
  }
}

}  // namespace
}  // namespace halcyra
