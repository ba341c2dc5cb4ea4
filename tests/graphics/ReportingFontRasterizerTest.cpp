// Text never goes missing unsaid: a character no face of its font has is reported once a run,
// naming the character and the font's files, as a box in debug mode and on standard error
// otherwise; a font that cannot be opened is reported once too.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/ReportingFontRasterizer.h"
#include "tests/graphics/GraphicsFixtures.h"

namespace halcyra {
namespace {

using testing::RecordingReporter;

constexpr std::uint16_t kHiraganaA = 0x82A0;  // あ, U+3042
constexpr std::uint16_t kHiraganaI = 0x82A2;  // い
constexpr char kHiraganaAUtf8[] = "\xE3\x81\x82";

// Opens fonts of any height above 0 and draws every code but those it lacks.
class LackingRasterizer : public FontRasterizer {
 public:
  explicit LackingRasterizer(std::set<std::uint16_t> lacking) : lacking_(std::move(lacking)) {}
  int OpenFont(const FontRequest& request) override { return request.faceName == "none" ? -1 : 0; }
  bool RenderGlyph(int font, std::uint16_t code, GlyphBitmap&) override {
    return font == 0 && !lacking_.contains(code);
  }
  int Ascent(int) const override { return 20; }
  std::string FaceFileOf(int) const override { return "/fonts/game.ttf"; }
  void CloseFont(int) override {}

 private:
  std::set<std::uint16_t> lacking_;
};

struct Reports {
  std::vector<std::string> boxes;
  std::string console;
};

// Opens the face twice and draws the codes (each of them twice) in one run; the boxes and standard error it left.
Reports Draw(bool debug, const std::vector<std::uint16_t>& codes, const char* face = "game") {
  RecordingReporter reporter;
  const bool debugMode = debug;
  ReportingFontRasterizer fonts(
      std::make_unique<LackingRasterizer>(
          std::set<std::uint16_t>{kHiraganaA, 0x01, 0x7F, 0x80, 0x82, 0xA0, 0xFD}),
      [](int font) {
        return font == 0 ? std::vector<std::string>{"/fonts/game.ttf", "/fonts/system.ttf"}
                         : std::vector<std::string>{};
      },
      &reporter, debugMode);
  ::testing::internal::CaptureStderr();
  // A second font of the same face, as a game opens several.
  fonts.OpenFont(FontRequest{face, 12, false, false});
  const int font = fonts.OpenFont(FontRequest{face, 24, false, false});
  GlyphBitmap glyph;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::uint16_t code : codes) fonts.RenderGlyph(font, code, glyph);
  }
  Reports reports{reporter.boxes, ::testing::internal::GetCapturedStderr()};
  return reports;
}

const std::string kReport = std::string("No font has a glyph for U+3042 (") + kHiraganaAUtf8 +
                            "); the text shows without it. Fonts tried: /fonts/game.ttf, "
                            "/fonts/system.ttf";

TEST(ReportingFontRasterizerTest, ACharacterWithoutAGlyphIsReportedOnceARun) {
  const Reports quiet = Draw(false, {kHiraganaA, kHiraganaI, kHiraganaA});
  EXPECT_TRUE(quiet.boxes.empty());
  EXPECT_EQ(quiet.console, "Missing glyph: " + kReport + "\n");
  const Reports debug = Draw(true, {kHiraganaA, kHiraganaI, kHiraganaA});
  ASSERT_EQ(debug.boxes.size(), 1u);
  EXPECT_EQ(debug.boxes[0], "Missing glyph|" + testing::Sjis(kReport));
  EXPECT_EQ(debug.console, "");
}

// Not characters (a lone lead byte, the single bytes Shift-JIS leaves undefined) and control
// characters say nothing: nothing a player would have seen went missing.
TEST(ReportingFontRasterizerTest, WhatIsNoCharacterIsNotReported) {
  const Reports reports = Draw(true, {0x01, 0x7F, 0x80, 0x82, 0xA0, 0xFD, kHiraganaI});
  EXPECT_TRUE(reports.boxes.empty());
  EXPECT_EQ(reports.console, "");
}

TEST(ReportingFontRasterizerTest, AFontThatCannotBeOpenedIsReportedOnce) {
  const Reports reports = Draw(false, {kHiraganaA}, "none");
  EXPECT_EQ(reports.console.rfind("Missing font: No font could be opened for the face none;", 0),
            0u)
      << reports.console;
  EXPECT_EQ(reports.console.find("Missing", 1), std::string::npos) << reports.console;
}

}  // namespace
}  // namespace halcyra
