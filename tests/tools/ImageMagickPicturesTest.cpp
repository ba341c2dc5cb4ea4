// Pictures as a game maker's tools write them: ImageMagick makes BMP and PSD files at test time,
// and the engine's decoding of each (through halcyra-tool picture, loose and from a packed,
// scrambled cg.dat) must give ImageMagick's own decoding of the same file (or of the 8-bit
// picture a converted form was written from), pixel for pixel; where a pixel is fully transparent
// only its alpha is compared.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using testing::RunTool;
using testing::TempFolder;

// A base picture of every colour kind: a plasma (a fixed seed), 37 x 21 so that rows need
// padding at every depth.
constexpr char kBase[] = "-seed 7 -size 37x21 plasma:fractal -depth 8";

struct Fixture {
  const char* name;
  const char* arguments;  // ImageMagick's arguments that make in/NAME from the base picture
  const char* format;     // the output format's prefix, when not the one the name says
};

const Fixture kBitmaps[] = {
    {"b32alpha.bmp", "-alpha set -channel A -fx i/w +channel -type TrueColorAlpha", ""},
    {"b24v5.bmp", "-alpha off -type TrueColor", ""},
    {"b24.bmp", "-alpha off -type TrueColor", "BMP3:"},
    {"b565.bmp", "-alpha off -define bmp:subtype=RGB565", ""},
    {"b555.bmp", "-alpha off -define bmp:subtype=RGB555", ""},
    {"b8.bmp", "-alpha off -colors 200 -type Palette -compress none", ""},
    {"b8rle.bmp", "-alpha off -colors 200 -type Palette -compress RLE", ""},
    {"b4.bmp", "-alpha off -colors 16 -type Palette", ""},
    {"b1.bmp", "-alpha off -monochrome", ""},
};

// Layered documents: the first picture is the composite, the others the layers. Opaque layers
// (no transparency channel) stand beside transparent ones; the 150-pixel layer runs past the
// document's right edge and is wider than one PackBits run.
constexpr char kLayers[] =
    "\\( -size 200x100 gradient:yellow-green -alpha set \\) "
    "\\( -size 200x100 gradient:yellow-green \\) "
    "\\( -size 60x30 xc:rgba\\(255,0,0,0.5\\) -repage +10+20 \\) "
    "\\( -seed 3 -size 150x50 plasma:fractal -repage +70+60 \\) -depth 8";
constexpr char kTransparentLayers[] =
    "\\( -size 200x100 gradient:yellow-green -alpha set \\) "
    "\\( -size 200x100 gradient:yellow-green -alpha set \\) "
    "\\( -size 60x30 xc:rgba\\(255,0,0,0.5\\) -repage +10+20 \\) "
    "\\( -seed 3 -size 150x50 plasma:fractal -alpha set -channel A -fx i/w +channel "
    "-repage +70+60 \\) -depth 8 -type TrueColorAlpha";

struct Document {
  const char* name;
  std::string source;     // pictures, made before the output options
  const char* arguments;  // output options
  int frames;
  // The 8-bit picture the composite must equal; none: ImageMagick's decoding of the document.
  const char* reference = nullptr;
};

// The 8-bit pictures that documents of other forms are written from (with more than 256 colours,
// so that ImageMagick keeps RGB, except the palette one).
constexpr const char* kReferencePictures[] = {
    "-seed 5 -size 150x40 plasma:fractal -depth 8 -type TrueColor plasma8.png",
    "-size 150x40 gradient:white-black -depth 8 -type Grayscale grey8.png",
    "-seed 7 -size 37x21 plasma:fractal -depth 8 -colors 50 -type Palette palette8.png",
};

const Document kDocuments[] = {
    {"flat-raw.psd", "-size 150x40 gradient:red-blue -depth 8", "-compress none", 1},
    {"flat-rle.psd", "-size 150x40 gradient:red-blue -depth 8", "-compress RLE", 1},
    {"wide-rle.psd", "-seed 5 -size 300x20 plasma:fractal -depth 8", "-compress RLE", 1},
    {"layers-rle.psd", kTransparentLayers, "-compress RLE", 3},
    {"opaque-layers-rle.psd", kLayers, "-compress RLE", 3},
    {"opaque-layers-raw.psd", kLayers, "-compress none", 3},
    // Converted to RGB at 8 bits a channel at load: each decodes to the pixels of the 8-bit
    // picture it was written from.
    {"flat-zip.psd", "plasma8.png", "-compress Zip", 1, "plasma8.png"},
    {"flat-16-raw.psd", "plasma8.png -depth 16", "-compress None", 1, "plasma8.png"},
    {"flat-16-rle.psd", "plasma8.png -depth 16", "-compress RLE", 1, "plasma8.png"},
    {"flat-16-zip.psd", "plasma8.png -depth 16", "-compress Zip", 1, "plasma8.png"},
    {"grey.psd", "grey8.png", "", 1, "grey8.png"},
    {"grey-16.psd", "grey8.png -depth 16 -type Grayscale", "", 1, "grey8.png"},
    {"indexed.psd", "palette8.png -type Palette", "", 1, "palette8.png"},
    {"layers-zip.psd", kTransparentLayers, "-compress Zip", 3},
    {"layers-16.psd", std::string(kTransparentLayers) + " -depth 16", "", 3},
};

// Runs ImageMagick's convert in the folder; false (with its messages) when it fails.
bool Convert(const TempFolder& folder, const std::string& arguments, std::string& errors) {
  const std::string command = "cd '" + folder.Path().string() + "' && '" + HALCYRA_CONVERT_PATH +
                              "' " + arguments + " 2>convert-errors.txt";
  const int status = std::system(command.c_str());
  errors = folder.Read("convert-errors.txt");
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Raster {
  int width = 0;
  int height = 0;
  int x = 0;  // the picture's place on its page (a layer's place in its document)
  int y = 0;
  std::string rgba;
};

// ImageMagick's decoding of picture[index] (or of a whole file when index < 0).
bool ReadWithImageMagick(const TempFolder& folder, const std::string& file, int index,
                         Raster& out, std::string& errors) {
  const std::string picture = index < 0 ? file : file + "[" + std::to_string(index) + "]";
  if (!Convert(folder,
               "'" + picture + "' -depth 8 -format '%w %h %X %Y' -write info:geometry.txt "
               "rgba:pixels.rgba",
               errors)) {
    return false;
  }
  if (std::sscanf(folder.Read("geometry.txt").c_str(), "%d %d %d %d", &out.width, &out.height,
                  &out.x, &out.y) != 4) {
    errors = "no geometry in: " + folder.Read("geometry.txt");
    return false;
  }
  out.rgba = folder.Read("pixels.rgba");
  return true;
}

// A layer placed on a transparent canvas of the document's size, cut to it, as the engine
// makes a frame of a layered document.
Raster PlaceOnCanvas(const Raster& layer, int width, int height) {
  Raster canvas{width, height, 0, 0, std::string(static_cast<std::size_t>(width * height * 4), 0)};
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width; ++x) {
      const int cx = layer.x + x;
      const int cy = layer.y + y;
      if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
      canvas.rgba.replace(static_cast<std::size_t>((cy * width + cx) * 4), 4, layer.rgba,
                          static_cast<std::size_t>((y * layer.width + x) * 4), 4);
    }
  }
  return canvas;
}

// The positions where the two rasters differ (alpha only where the expected pixel is fully
// transparent), up to a few, for the failure message; empty when they agree.
std::string Differences(const Raster& expected, const std::string& actual) {
  if (actual.size() != expected.rgba.size()) {
    return "sizes " + std::to_string(actual.size()) + " and " +
           std::to_string(expected.rgba.size());
  }
  std::string found;
  int count = 0;
  for (std::size_t i = 0; i < actual.size(); i += 4) {
    const bool transparent = expected.rgba[i + 3] == 0;
    const bool same = transparent ? actual[i + 3] == 0
                                  : actual.compare(i, 4, expected.rgba, i, 4) == 0;
    if (same) continue;
    if (++count <= 4) {
      const int pixel = static_cast<int>(i / 4);
      found += " (" + std::to_string(pixel % expected.width) + "," +
               std::to_string(pixel / expected.width) + ")";
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels differ:" + found;
}

class ImageMagickPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::string(HALCYRA_CONVERT_PATH), "")
        << "ImageMagick's convert is needed (apt-get install imagemagick)";
    std::filesystem::create_directories(folder_.Path() / "in");
  }

  void Make(const std::string& name, const std::string& arguments,
            const std::string& format = "") {
    std::string errors;
    ASSERT_TRUE(Convert(folder_, arguments + " '" + format + "in/" + name + "'", errors))
        << name << errors;
  }

  // The engine's picture agrees with ImageMagick's decoding of the same file, loose and packed.
  void ExpectImageMagicksPixels(const std::string& name) {
    Raster expected;
    std::string errors;
    ASSERT_TRUE(ReadWithImageMagick(folder_, "in/" + name, -1, expected, errors))
        << name << errors;
    for (const bool packed : {false, true}) {
      const std::string actual =
          EngineFrame(name, 0, packed, 1, expected.width, expected.height);
      EXPECT_EQ(Differences(expected, actual), "") << name << (packed ? " packed" : "");
    }
  }

  // The engine's frame of a picture, loose (from the in/ folder) or from cg.dat, as RGBA bytes.
  std::string EngineFrame(const std::string& name, int frame, bool packed, int frames,
                          int width, int height) {
    const std::vector<std::string> source =
        packed ? std::vector<std::string>{"cg/" + name, "--dir", folder_.Path().string()}
               : std::vector<std::string>{folder_.File("in/" + name)};
    std::vector<std::string> arguments = {"picture"};
    arguments.insert(arguments.end(), source.begin(), source.end());
    arguments.insert(arguments.end(),
                     {"--frame", std::to_string(frame), "--out", folder_.File("engine.png")});
    EXPECT_EQ(RunTool(folder_, arguments), 0) << name << folder_.Read("stderr.txt");
    EXPECT_EQ(folder_.Read("stdout.txt"), std::to_string(width) + "x" + std::to_string(height) +
                                              " frames=" + std::to_string(frames) + "\n")
        << name;
    EXPECT_EQ(folder_.Read("stderr.txt"), "") << name;
    Raster decoded;
    std::string errors;
    EXPECT_TRUE(ReadWithImageMagick(folder_, "engine.png", -1, decoded, errors)) << errors;
    return decoded.rgba;
  }

  void Pack() {
    ASSERT_EQ(RunTool(folder_, {"arc", "pack", folder_.File("cg.dat"), folder_.File("in"),
                                "--scramble"}),
              0)
        << folder_.Read("stderr.txt");
  }

  TempFolder folder_;
};

TEST_F(ImageMagickPicturesTest, BitmapsOfEveryDepthDecodeToImageMagicksPixels) {
  std::string errors;
  ASSERT_TRUE(Convert(folder_, std::string(kBase) + " base.png", errors)) << errors;
  for (const Fixture& bitmap : kBitmaps) {
    Make(bitmap.name, std::string("base.png ") + bitmap.arguments, bitmap.format);
  }
  Pack();
  for (const Fixture& bitmap : kBitmaps) ExpectImageMagicksPixels(bitmap.name);
}

// ImageMagick's BMP3 with 16 bits says its pixels are in bit fields but writes no masks (and
// reads its own file back as garbage): the engine takes them as 5-6-5, the picture that the same
// options write with the masks in a larger header.
TEST_F(ImageMagickPicturesTest, A16BitBmp3WithoutMasksDecodesAs565) {
  std::string errors;
  ASSERT_TRUE(Convert(folder_, std::string(kBase) + " base.png", errors)) << errors;
  const std::string options = "base.png -alpha off -define bmp:subtype=RGB565";
  Make("b565v3.bmp", options, "BMP3:");
  Make("b565.bmp", options);
  const std::string file = folder_.Read("in/b565v3.bmp");
  ASSERT_GE(file.size(), 54u);
  ASSERT_EQ(file[10], 54) << "pixels right after the 40-byte header";
  ASSERT_EQ(file[30], 3) << "bit fields";
  Pack();
  Raster expected;
  ASSERT_TRUE(ReadWithImageMagick(folder_, "in/b565.bmp", -1, expected, errors)) << errors;
  for (const bool packed : {false, true}) {
    const std::string actual =
        EngineFrame("b565v3.bmp", 0, packed, 1, expected.width, expected.height);
    EXPECT_EQ(Differences(expected, actual), "") << (packed ? "packed" : "loose");
  }
}

// ImageMagick reads RLE4 but does not write it: a 7 x 3 picture with encoded runs, a literal
// run and every row ending early or exactly at its edge.
TEST_F(ImageMagickPicturesTest, Rle4BitmapsDecodeToImageMagicksPixels) {
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < 16; ++i) palette.push_back(i * 0x0F0D0B + 0x030507);
  const testing::Bytes stream = {4, 0x12, 0, 3, 0x34, 0x50, 0, 0,    // 1 2 1 2, then 3 4 5
                                 0, 7, 0x9A, 0xBC, 0xDE, 0xF0, 0, 0,  // 9 .. F, 0
                                 5, 0xAB, 0, 0, 0, 1};                // A B A B A, end
  const testing::Bytes file = testing::MakeBmp(7, 3, 4, 2, palette, stream);
  folder_.Write("in/b4rle.bmp", std::string(file.begin(), file.end()));
  Pack();
  ExpectImageMagicksPixels("b4rle.bmp");
}

TEST_F(ImageMagickPicturesTest, FlatAndLayeredDocumentsDecodeToImageMagicksPixels) {
  for (const char* reference : kReferencePictures) {
    std::string errors;
    ASSERT_TRUE(Convert(folder_, reference, errors)) << reference << errors;
  }
  for (const Document& document : kDocuments) {
    Make(document.name, document.source + " " + document.arguments);
  }
  Pack();
  for (const Document& document : kDocuments) {
    std::string errors;
    Raster composite;
    const bool referenced = document.reference != nullptr;
    ASSERT_TRUE(ReadWithImageMagick(folder_,
                                    referenced ? document.reference
                                               : std::string("in/") + document.name,
                                    referenced ? -1 : 0, composite, errors))
        << document.name << errors;
    const bool layered = document.frames > 1;
    for (int frame = 0; frame < document.frames; ++frame) {
      Raster expected = composite;
      if (layered) {
        Raster layer;
        ASSERT_TRUE(ReadWithImageMagick(folder_, std::string("in/") + document.name, frame + 1,
                                        layer, errors))
            << document.name << errors;
        expected = PlaceOnCanvas(layer, composite.width, composite.height);
      }
      for (const bool packed : {false, true}) {
        const std::string actual = EngineFrame(document.name, frame, packed, document.frames,
                                               composite.width, composite.height);
        EXPECT_EQ(Differences(expected, actual), "")
            << document.name << " frame " << frame << (packed ? " packed" : "");
      }
    }
  }
}

}  // namespace
}  // namespace halcyra
