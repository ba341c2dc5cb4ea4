/*
 * Tests how CPSD loads and decodes Photoshop documents that MakePsd serialises from PsdDocument
 * descriptions. Each test builds a document, turns it into bytes, loads them under a file name,
 * then checks both the decoded frames and what the RecordingReporter captured. The fixture wires
 * that reporter into the shared GraphicsContext. Its Decode helper gets one frame per reported
 * layer and returns nothing on any failure. The cases cover flat and layered documents, PackBits
 * runs, clipping, opacity and visibility, row padding, refused headers and every truncation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/CPSD.h"
#include "platform/text/ShiftJis.h"
#include "tests/graphics/GraphicsFixtures.h"

namespace halcyra {
namespace {

using testing::Bytes;
using testing::MakePsd;
using testing::PackBitsBlock;
using testing::PsdDocument;
using testing::PsdLayer;
using testing::RawBlock;
using testing::RecordingReporter;
using Pixels = std::vector<std::uint32_t>;

using testing::Argb;

using testing::Sjis;

// Joins byte lists in order, so planar channel data can be laid out as all red bytes, then all
// green, then all blue.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A 2 x 2 RGB document with raw merged data: red 10.., green 20.., blue 30...
PsdDocument FlatDocument() {
  PsdDocument document;
  document.width = 2;
  document.height = 2;
  // With no transparency channel each pixel is opaque, and pixel i takes byte i of each plane:
  // pixel 0 is red 10, green 20, blue 30.
  document.merged = RawBlock(Concat({{10, 11, 12, 13}, {20, 21, 22, 23}, {30, 31, 32, 33}}));
  return document;
}

const Pixels kFlatPixels = {Argb(255, 10, 20, 30), Argb(255, 11, 21, 31), Argb(255, 12, 22, 32),
                            Argb(255, 13, 23, 33)};

// A 3 x 2 document with transparency and two layers: layer 0 covers (0..1, 0), layer 1 covers
// (1..2, 1) and lists its transparency channel first.
PsdDocument LayeredDocument() {
  PsdDocument document;
  document.channels = 4;
  document.width = 3;
  document.height = 2;
  document.layerSection = true;
  // A negative stored count with four channels is accepted as two layers; the same document with
  // +2 is refused in FourChannelsWithPositiveLayerCountAreRefusedWithDetail.
  document.storedLayerCount = -2;
  // Layer fields run top, left, bottom, right (exclusive), then channels; ids 0, 1, 2 are red,
  // green, blue and -1 is transparency, as the expected pixels of
  // LayersAreFramesTransparentOutsideTheirRectangles show.
  document.layers.push_back({0,
                             0,
                             1,
                             2,
                             {{0, RawBlock({1, 2})},
                              {1, RawBlock({3, 4})},
                              {2, RawBlock({5, 6})},
                              {-1, RawBlock({255, 128})}}});
  document.layers.push_back({1,
                             1,
                             2,
                             3,
                             {{-1, RawBlock({200, 100})},
                              {0, RawBlock({7, 8})},
                              {1, RawBlock({9, 10})},
                              {2, RawBlock({11, 12})}}});
  // Four zeroed planes of six pixels; the truncation test relies on this merged image not being
  // read for a layered document.
  document.merged = RawBlock(Bytes(4 * 6, 0));
  return document;
}

class CPSDTest : public ::testing::Test {
 protected:
  // Must be set before any CPSD is built from context_, so every report lands in reporter_.
  CPSDTest() { context_.errors = &reporter_; }

  // Loads bytes and decodes every frame; empty when loading or a decode fails.
  std::vector<Pixels> Decode(const Bytes& bytes, const char* name = "cg\\test.psd") {
    CPSD psd(context_);
    if (!psd.LoadData(bytes, name)) return {};
    std::vector<Pixels> frames;
    for (int i = 0; i < psd.GetLayerCount(); ++i) {
      // Zero-filled so that pixels no layer covers stay 0, i.e. fully transparent.
      Pixels frame(static_cast<std::size_t>(psd.GetWidth() * psd.GetHeight()), 0);
      bool alpha = false;
      // The pitch is in bytes: four per 32-bit pixel. The alpha result is not checked here.
      if (!psd.DecodeLayer(frame.data(), i, psd.GetWidth() * 4, alpha)) return {};
      frames.push_back(frame);
    }
    return frames;
  }

  RecordingReporter reporter_;
  GraphicsContext context_;
};

TEST_F(CPSDTest, FlatDocumentIsOneOpaqueFrame) {
  const std::vector<Pixels> frames = Decode(MakePsd(FlatDocument()));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], kFlatPixels);
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(CPSDTest, FlatDocumentWithLayersRepeatsTheComposite) {
  PsdDocument document = FlatDocument();
  document.layerSection = true;
  // Three channels with a positive count: each frame must equal the merged composite, and the
  // layers' 99 bytes appear nowhere.
  document.storedLayerCount = 3;
  for (int i = 0; i < 3; ++i) {
    document.layers.push_back(
        {0, 0, 1, 1, {{0, RawBlock({99})}, {1, RawBlock({99})}, {2, RawBlock({99})}}});
  }
  const std::vector<Pixels> frames = Decode(MakePsd(document));
  EXPECT_EQ(frames, std::vector<Pixels>(3, kFlatPixels));
}

TEST_F(CPSDTest, LayersAreFramesTransparentOutsideTheirRectangles) {
  const std::vector<Pixels> frames = Decode(MakePsd(LayeredDocument()));
  ASSERT_EQ(frames.size(), 2u);
  // Row 0 of layer 0: pixel (0,0) takes red 1, green 3, blue 5 and transparency 255; pixel (1,0)
  // takes the second byte of each, with transparency 128.
  EXPECT_EQ(frames[0], (Pixels{Argb(255, 1, 3, 5), Argb(128, 2, 4, 6), 0,  //
                               0, 0, 0}));
  // Layer 1's transparency is listed first, yet 200 and 100 still land on (1,1) and (2,1), so the
  // channel order in the record does not matter.
  EXPECT_EQ(frames[1], (Pixels{0, 0, 0,  //
                               0, Argb(200, 7, 9, 11), Argb(100, 8, 10, 12)}));
  EXPECT_TRUE(reporter_.reports.empty());
}

// A cell keeps what the painter set for its layer: at opacity 128 its transparency is scaled by
// 128/255 (rounded), and a hidden layer gives an empty cell.
TEST_F(CPSDTest, CellsKeepTheirLayersOpacityAndVisibility) {
  PsdDocument document = LayeredDocument();
  // Transparency 255 becomes 255 * 128 / 255 = 128, and 128 becomes 128 * 128 / 255 = 64.25,
  // rounded to 64.
  document.layers[0].opacity = 128;
  // The hidden flag keeps the colours but zeroes the transparency, as the second expected frame
  // shows.
  document.layers[1].flags = 0x02;
  const std::vector<Pixels> frames = Decode(MakePsd(document));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], (Pixels{Argb(128, 1, 3, 5), Argb(64, 2, 4, 6), 0,  //
                               0, 0, 0}));
  EXPECT_EQ(frames[1], (Pixels{0, 0, 0,  //
                               0, Argb(0, 7, 9, 11), Argb(0, 8, 10, 12)}));
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(CPSDTest, PixelsOutsideTheDocumentAreDropped) {
  // Document 4 x 2; the layer spans rows -1..1 and columns 2..13 (10 beyond the right edge).
  PsdDocument document;
  document.channels = 4;
  document.width = 4;
  document.height = 2;
  document.layerSection = true;
  document.storedLayerCount = -1;
  Bytes red;
  for (int row = 0; row < 3; ++row) {
    // Row 0 is document row -1 and is dropped; row 1 holds 16, 17, ... at document columns 2, 3,
    // and its bytes from x = 2 on fall past the right edge.
    for (int x = 0; x < 12; ++x) red.push_back(static_cast<std::uint8_t>(16 * row + x));
  }
  // Alpha in PackBits: each row one run of 12 copies (0xF5 = 257 - 245).
  document.layers.push_back({-1,
                             2,
                             2,
                             14,
                             {{0, RawBlock(red)},
                              {1, RawBlock(Bytes(36, 1))},
                              {2, RawBlock(Bytes(36, 2))},
                              {-1, PackBitsBlock({{0xF5, 50}, {0xF5, 60}, {0xF5, 70}})}}});
  document.merged = RawBlock(Bytes(4 * 8, 0));
  const std::vector<Pixels> frames = Decode(MakePsd(document));
  ASSERT_EQ(frames.size(), 1u);
  // The transparency run of 50 belongs to row -1 and is dropped, so document rows 0 and 1 get 60
  // and 70.
  EXPECT_EQ(frames[0], (Pixels{0, 0, Argb(60, 16, 1, 2), Argb(60, 17, 1, 2),  //
                               0, 0, Argb(70, 32, 1, 2), Argb(70, 33, 1, 2)}));
}

TEST_F(CPSDTest, PackBitsRunsRepeatAndCopy) {
  // 4 x 1: red 0xFD 0x7F repeats 4 times; green 0x03 copies four bytes; blue 0xFF repeats 9
  // twice, then 0x01 copies 5 and 6.
  PsdDocument document;
  document.width = 4;
  document.height = 1;
  // A big-endian compression 1 (PackBits), then one 16-bit byte count per channel row: 2, 5 and 5,
  // which match the rows below.
  document.merged = {0, 1, 0, 2, 0, 5, 0, 5};
  for (const Bytes& row :
       {Bytes{0xFD, 0x7F}, Bytes{0x03, 1, 2, 3, 4}, Bytes{0xFF, 9, 0x01, 5, 6}}) {
    document.merged.insert(document.merged.end(), row.begin(), row.end());
  }
  const std::vector<Pixels> frames = Decode(MakePsd(document));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], (Pixels{Argb(255, 0x7F, 1, 9), Argb(255, 0x7F, 2, 9), Argb(255, 0x7F, 3, 5),
                               Argb(255, 0x7F, 4, 6)}));
}

TEST_F(CPSDTest, RunHeader0x80Repeats129Times) {
  PsdDocument document;
  document.width = 129;
  document.height = 1;
  // 0x80 is -128, giving 129 copies; that fits a row of exactly 129 pixels, so here it repeats
  // rather than being passed over.
  document.merged = {0, 1, 0, 2, 0, 2, 0, 2, 0x80, 0x42, 0x80, 0x43, 0x80, 0x44};
  const std::vector<Pixels> frames = Decode(MakePsd(document));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], Pixels(129, Argb(255, 0x42, 0x43, 0x44)));
}

TEST_F(CPSDTest, MergedRunPastTheRowIsAnOverrun) {
  PsdDocument document;
  document.width = 4;
  document.height = 1;
  // 0xFC is -4: five copies in a four-column row, so the whole decode yields nothing and a single
  // report names the file as its detail.
  document.merged = {0, 1, 0, 2, 0, 2, 0, 2, 0xFC, 1, 0xFD, 2, 0xFD, 3};  // 5 copies of 1
  EXPECT_TRUE(Decode(MakePsd(document), "cg\\run.psd").empty());
  ASSERT_EQ(reporter_.reports.size(), 1u);
  EXPECT_EQ(reporter_.reports[0].source, "SCRIPT");
  EXPECT_EQ(reporter_.reports[0].message, Sjis("RLE データがオーバーランしました"));
  EXPECT_EQ(reporter_.reports[0].detail, "cg\\run.psd");
}

TEST_F(CPSDTest, LayerOverrunNamesLayerAndChannelAndKeepsTheFrame) {
  PsdDocument document = LayeredDocument();
  // Index 2 of layer 1's channel list is id 1 (green); its one run of five copies cannot fit the
  // layer's two columns.
  document.layers[1].channels[2] = {1, PackBitsBlock({{0xFC, 1}})};  // 5 copies in 2 columns
  const std::vector<Pixels> frames = Decode(MakePsd(document), "cg\\run.psd");
  ASSERT_EQ(frames.size(), 2u);
  // Channels run -1 last in the decode order 0, 1, 2, -1: red was written, green failed.
  EXPECT_EQ(frames[1], (Pixels{0, 0, 0, 0, Argb(0, 7, 0, 0), Argb(0, 8, 0, 0)}));
  ASSERT_EQ(reporter_.reports.size(), 1u);
  EXPECT_EQ(reporter_.reports[0].message,
            Sjis("RLE データがオーバーランしました\ncg\\run.psd\nレイヤ 1 チャネル 1"));
  EXPECT_EQ(reporter_.reports[0].detail, "");
}

// Photoshop's background layer and the opaque layers ImageMagick writes have no transparency
// channel: opaque inside their rectangle, as far as it lies in the document, without a message.
TEST_F(CPSDTest, ALayerWithoutTransparencyIsOpaqueInsideItsRectangle) {
  PsdDocument document = LayeredDocument();
  // Removes layer 0's transparency channel, which is listed last.
  document.layers[0].channels.pop_back();
  // Removes layer 1's transparency channel, which is listed first.
  document.layers[1].channels.erase(document.layers[1].channels.begin());
  document.layers[1].right = 4;  // one column past the document's edge
  // Three bytes per channel for the three columns 1..3: values 7 and 8 land in the document, and 9
  // falls in column 3, outside it.
  for (auto& [id, block] : document.layers[1].channels) block = RawBlock({7, 8, 9});
  const std::vector<Pixels> frames = Decode(MakePsd(document));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], (Pixels{Argb(255, 1, 3, 5), Argb(255, 2, 4, 6), 0,  //
                               0, 0, 0}));
  EXPECT_EQ(frames[1], (Pixels{0, 0, 0,  //
                               0, Argb(255, 7, 7, 7), Argb(255, 8, 8, 8)}));
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(CPSDTest, AFirstLayerOfAnotherChannelCountIsReportedOnce) {
  PsdDocument document = LayeredDocument();
  // A fifth channel with id -2 does not change layer 0's pixels, but the channel count is
  // reported.
  document.layers[0].channels.push_back({-2, RawBlock({0, 0})});  // a user mask as well
  const std::vector<Pixels> frames = Decode(MakePsd(document));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0][0], Argb(255, 1, 3, 5));
  EXPECT_EQ(reporter_.Messages(), (std::vector<std::string>{Sjis("チャネルの数が不正")}));
}

// ImageMagick ends every PackBits row with 0x80, the format's no-op. Where 129 copies would not
// fit it is passed over; in rows of 129 pixels or more the row counts find the next row.
TEST_F(CPSDTest, PaddedPackBitsRowsFollowTheirByteCounts) {
  // 130 x 2: each row is 128 + 2 copies and the no-op: counts of 5.
  PsdDocument wide;
  wide.width = 130;
  wide.height = 2;
  // Compression 1, then six counts of 5, one for each of three channels times two rows.
  wide.merged = {0, 1};
  for (int i = 0; i < 6; ++i) wide.merged.insert(wide.merged.end(), {0, 5});
  for (std::uint8_t value = 1; value <= 6; ++value) {
    // 0x81 is -127, giving 128 copies; 0xFF gives 2 more, so 130 in all, then the 0x80 padding.
    // Planes red 1, 2, green 3, 4, blue 5, 6 give rows (1,3,5) and (2,4,6).
    wide.merged.insert(wide.merged.end(), {0x81, value, 0xFF, value, 0x80});
  }
  std::vector<Pixels> frames = Decode(MakePsd(wide));
  ASSERT_EQ(frames.size(), 1u);
  Pixels expected(130, Argb(255, 1, 3, 5));
  expected.resize(260, Argb(255, 2, 4, 6));
  EXPECT_EQ(frames[0], expected);

  // 2 x 2 with no-op headers before and after runs, and row counts of 0 that do not agree with
  // the data: the rows are read one after another.
  PsdDocument narrow;
  narrow.width = 2;
  narrow.height = 2;
  // Compression 1 and six zero row counts that do not match the four bytes each row really holds.
  narrow.merged = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (std::uint8_t value = 1; value <= 6; ++value) {
    // In a row of two pixels the leading and trailing 0x80 would ask for 129 copies, so both are
    // passed over; 0xFF gives two copies.
    narrow.merged.insert(narrow.merged.end(), {0x80, 0xFF, value, 0x80});
  }
  frames = Decode(MakePsd(narrow));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], (Pixels{Argb(255, 1, 3, 5), Argb(255, 1, 3, 5), Argb(255, 2, 4, 6),
                               Argb(255, 2, 4, 6)}));

  // A layer of 130 columns whose rows are padded the same way.
  PsdDocument layered = LayeredDocument();
  layered.width = 130;
  // Layer 1 now covers both rows and all 130 columns; its channels are added below.
  layered.layers[1] = {0, 0, 2, 130, {}};
  for (const int id : {0, 1, 2, -1}) {
    // Red 20, green 21, blue 22, transparency 19; row 1 uses each value plus 10, matching the
    // expected pixels.
    const auto value = static_cast<std::uint8_t>(id + 20);
    layered.layers[1].channels.push_back(
        {id, PackBitsBlock({{0x81, value, 0xFF, value, 0x80},
                            {0x81, static_cast<std::uint8_t>(value + 10), 0xFF,
                             static_cast<std::uint8_t>(value + 10), 0x80}})});
  }
  layered.merged = RawBlock(Bytes(4 * 130 * 2, 0));
  frames = Decode(MakePsd(layered));
  ASSERT_EQ(frames.size(), 2u);
  Pixels layer(130, Argb(19, 20, 21, 22));
  layer.resize(260, Argb(29, 30, 31, 32));
  EXPECT_EQ(frames[1], layer);
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(CPSDTest, UnknownMergedCompressionIsReportedAndReadAsPackBits) {
  PsdDocument document;
  document.width = 2;
  document.height = 1;
  // Compression 7 is unknown: it is reported with "7" as detail, and then rows of 0xFF and a value
  // still decode as two PackBits copies.
  document.merged = {0, 7, 0, 2, 0, 2, 0, 2, 0xFF, 1, 0xFF, 2, 0xFF, 3};
  const std::vector<Pixels> frames = Decode(MakePsd(document));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], Pixels(2, Argb(255, 1, 2, 3)));
  ASSERT_EQ(reporter_.reports.size(), 1u);
  EXPECT_EQ(reporter_.reports[0].message, Sjis("不明な圧縮タイプ"));
  EXPECT_EQ(reporter_.reports[0].detail, "7");
}

TEST_F(CPSDTest, RefusedDocumentsNameTheirFault) {
  // Each case alters the document before MakePsd or the bytes after it. It gives the expected
  // UTF-8 message, which Sjis converts, and the detail, which defaults to the file name.
  struct Case {
    const char* label;
    void (*changeDocument)(PsdDocument&);
    void (*changeBytes)(Bytes&);
    const char* message;  // UTF-8
    std::string detail = "cg\\bad.psd";
  };
  const auto same = [](PsdDocument&) {};
  const auto untouched = [](Bytes&) {};
  constexpr char kUnsupported[] = "unsupported Photoshop document";
  const std::string kResave =
      "; save it again in RGB colour at 8 bits a channel, or save it as PNG and convert that "
      "with halcyra-tool picture IN.png --out OUT.psd";
  const Case cases[] = {
      {"CMYK", [](PsdDocument& d) { d.colourMode = 4; }, untouched, kUnsupported,
       "cg\\bad.psd: colour mode CMYK" + kResave},
      {"Lab", [](PsdDocument& d) { d.colourMode = 9; }, untouched, kUnsupported,
       "cg\\bad.psd: colour mode Lab" + kResave},
      {"32-bit", [](PsdDocument& d) { d.depth = 32; }, untouched, kUnsupported,
       "cg\\bad.psd: 32 bits a channel" + kResave},
      {"16-bit cut short", [](PsdDocument& d) { d.depth = 16; }, untouched, kUnsupported,
       "cg\\bad.psd: channel data shorter than the picture" + kResave},
      {"compression 7 in 16 bits",
       [](PsdDocument& d) {
         d.depth = 16;
         // The low byte of the merged image's big-endian compression field.
         d.merged[1] = 7;
       },
       untouched, kUnsupported, "cg\\bad.psd: compression 7" + kResave},
      {"signature", same, [](Bytes& b) { b[0] = 'X'; }, "イメージ情報が取得できない"},
      {"version", same, [](Bytes& b) { b[5] = 2; }, "イメージ情報が取得できない"},
      {"reserved", same, [](Bytes& b) { b[9] = 1; }, "イメージ情報が取得できない"},
      {"short header", same, [](Bytes& b) { b.resize(20); }, "イメージ情報が取得できない"},
      {"empty", same, [](Bytes& b) { b.clear(); }, "データサイズがおかしい"},
      {"section past the end", same, [](Bytes& b) { b[29] = 200; },
       "レイヤストラクチャーのポインタが不正"},
  };
  for (const Case& c : cases) {
    // The fixture's reporter is shared by all cases, so each must start with no reports.
    reporter_.reports.clear();
    PsdDocument document = FlatDocument();
    c.changeDocument(document);
    Bytes bytes = MakePsd(document);
    c.changeBytes(bytes);
    CPSD psd(context_);
    EXPECT_FALSE(psd.LoadData(bytes, "cg\\bad.psd")) << c.label;
    ASSERT_EQ(reporter_.reports.size(), 1u) << c.label;
    EXPECT_EQ(reporter_.reports[0].message, Sjis(c.message)) << c.label;
    EXPECT_EQ(reporter_.reports[0].detail, c.detail) << c.label;
  }
}

TEST_F(CPSDTest, FourChannelsWithPositiveLayerCountAreRefusedWithDetail) {
  PsdDocument document = LayeredDocument();
  // Four channels with a positive layer count are refused; the detail lists channel count, layer
  // count and the transparency flag.
  document.storedLayerCount = 2;
  CPSD psd(context_);
  EXPECT_FALSE(psd.LoadData(MakePsd(document), "cg\\four.psd"));
  ASSERT_EQ(reporter_.reports.size(), 1u);
  EXPECT_EQ(reporter_.reports[0].message, Sjis("現在サポートしていないチャネルの数"));
  EXPECT_EQ(reporter_.reports[0].detail,
            Sjis("\ncg\\four.psd\nチャネル数 4\nレイヤ数 2\nαチャネル false"));
}

TEST_F(CPSDTest, EveryTruncationFailsWithAReportInsteadOfReadingPastTheEnd) {
  for (const PsdDocument& document : {FlatDocument(), LayeredDocument()}) {
    const Bytes whole = MakePsd(document);
    // The layered document's merged image is never read; cut only up to the layer data's end.
    const std::size_t usedBytes =
        document.channels == 4 ? whole.size() - document.merged.size() : whole.size();
    for (std::size_t size = 0; size < usedBytes; ++size) {
      reporter_.reports.clear();
      const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      const std::vector<Pixels> frames = Decode(cut);
      const bool complete =
          frames.size() == static_cast<std::size_t>(document.channels == 4 ? 2 : 1);
      // A cut may lose frames or report a problem. It fails the test only if it yields every frame
      // without any report.
      EXPECT_FALSE(complete && reporter_.reports.empty()) << "size " << size;
    }
  }
}

}  // namespace
}  // namespace halcyra
