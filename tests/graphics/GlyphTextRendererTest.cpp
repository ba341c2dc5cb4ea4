/*
 * Tests the Shift-JIS text typesetter and glyph blitter against a fake rasterizer that returns the
 * same one-pixel glyph for every code, so layout can be read back exactly from the target. The
 * fixture builds the renderer from its read greys, hero names, rasterizer and reporter, opens a
 * main and a ruby font, and creates a 640 x 240 target. Type sets text on a sprite holder and then
 * calls TypeText, which places each glyph on the target and reports each wait through a callback.
 * Pens turns opaque pixels back into pen positions, and Codes reads the rasterizer's log of drawn
 * codes. DrawGlyphTest swaps in a 2 x 2 glyph to check level mapping and clipping, and the last
 * test draws through FreeType.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/CDIBSprite.h"
#include "graphics/CDIBitmap.h"
#include "graphics/GlyphTextRenderer.h"
#include "platform/text/FreeTypeFontRasterizer.h"
#include "tests/graphics/GraphicsFixtures.h"

namespace halcyra {
namespace {

using testing::RecordingReporter;

// Shift-JIS pieces of the test texts.
constexpr char kA[] = "\x82\xa0";                           // あ
// Two-byte codes are read lead byte first, so kI is the code kCodeI as a string, just as kA is
// kCodeA.
constexpr char kI[] = "\x82\xa2";                           // い
constexpr char kMaru[] = "\x81\x42";                        // 。
constexpr char kOpen[] = "\x81\x75";                        // 「
constexpr char kIdeoSpace[] = "\x81\x40";                   // 　
constexpr char kNameCode[] = "\x81\x9c\x96\xbc\x81\x9c";    // ●名●
constexpr char kFamilyCode[] = "\x81\xa3\x8e\x81\x81\xa3";  // ▲氏▲
constexpr char kHero[] = "\x88\xea\x96\xe7";                // 一也
constexpr char kBadCodeText[] =  // 不正な制御コード
    "\x95\x73\x90\xb3\x82\xc8\x90\xa7\x8c\xe4\x83\x52\x81\x5b\x83\x68";
constexpr std::uint16_t kCodeA = 0x82a0;
constexpr std::uint16_t kCodeI = 0x82a2;

constexpr int kAscent = 20;
// Every fake glyph is one fully covered pixel one column right of and two rows below the pen
// position, so each drawn character shows as a single opaque pixel inside its outline box.
constexpr int kDotX = 1;
// With kAscent 20, the fake glyph's originY of 20 - 2 = 18 puts its pixel kDotY rows below the
// pen's y.
constexpr int kDotY = 2;

// Returns an empty string when times is zero or negative.
std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

GlyphBitmap Dot() {
  GlyphBitmap glyph;
  glyph.width = 1;
  glyph.height = 1;
  // Rows of levels are padded to four bytes, so a one-pixel glyph needs a four-entry levels
  // vector.
  glyph.pitch = 4;
  glyph.originX = kDotX;
  glyph.originY = kAscent - kDotY;
  glyph.advance = 24;
  // Level 64 is full coverage: in DrawGlyphTest's figures it scales the colour by 256 / 256, which
  // gives the opaque 0xFF alpha that Pens looks for.
  glyph.levels = {64, 0, 0, 0};
  return glyph;
}

// Box glyphs of a fixed shape for every code, so that layout is exact whatever font is
// installed; remembers which font drew which code.
class BoxRasterizer : public FontRasterizer {
 public:
  // Font handles are indices into heights, so the fixture's main font opens as 0 (height 24) and
  // its ruby font as 1 (height 12).
  int OpenFont(const FontRequest& request) override {
    heights.push_back(request.height);
    return static_cast<int>(heights.size()) - 1;
  }
  bool RenderGlyph(int font, std::uint16_t code, GlyphBitmap& out) override {
    // Any handle out of range, or one passed to CloseFont, fails, which is how tests see a
    // released or closed font draw nothing.
    if (font < 0 || font >= static_cast<int>(heights.size()) || closed.contains(font)) return false;
    // Single-byte codes always render, but a two-byte code whose low byte is below 0x40 is
    // refused.
    if (code > 0xFF && (code & 0xFF) < 0x40) return false;  // no valid trail byte
    // Only glyphs that rendered are logged, with their font handle, so tests can tell ruby glyphs
    // from main text glyphs.
    drawn.emplace_back(font, code);
    out = glyph;
    return true;
  }
  int Ascent(int) const override { return kAscent; }
  std::string FaceFileOf(int) const override { return "box"; }
  void CloseFont(int font) override { closed.insert(font); }

  // Tests may reshape this glyph before drawing, as DrawGlyphTest does, because every later
  // RenderGlyph copies it.
  GlyphBitmap glyph = Dot();
  std::vector<int> heights;
  std::set<int> closed;
  std::vector<std::pair<int, std::uint16_t>> drawn;
};

// The defaulted equality and the stream operator below let EXPECT_EQ compare vectors of pens and
// print them on failure.
struct Pen {
  int x;
  int y;
  bool operator==(const Pen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pen& pen) {
  return out << "(" << pen.x << ", " << pen.y << ")";
}

// Pens of count characters on one line, one column apart.
std::vector<Pen> Line(int y, int firstColumn, int count, int e) {
  // For example, Line(32, 1, 3, 24) gives (24, 32), (48, 32) and (72, 32).
  std::vector<Pen> pens;
  for (int k = 0; k < count; ++k) pens.push_back({(firstColumn + k) * e, y});
  return pens;
}

std::vector<Pen> Join(std::vector<Pen> a, const std::vector<Pen>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// renderer_ is declared after the greys, names, rasterizer_ and reporter_ it is built from, and
// holder_ and target_ after context_ and random_, so each exists before the member that uses it is
// constructed.
class GlyphTextRendererTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 240;

  GlyphTextRendererTest()
      : renderer_(rasterizer_, {readGrey_, readOutline_, hero_, family_}, &reporter_),
        random_(1),
        holder_(context_, random_),
        target_(context_) {
    // The point size of 24 goes to the fake's OpenFont as the height it records.
    font_ = renderer_.CreateFont({"box", 24, false, false});
    ruby_ = renderer_.CreateFont({"box", 12, false, false});
    renderer_.SetRubyFont(ruby_);
    // The target starts filled with zeros, so any non-zero pixel was written by the renderer.
    target_.Create(kWidth, kHeight, 1, false, false);
  }

  // Types text as a white message of e-pixel characters on a 20 x 3 grid.
  GlyphTextRenderer::Typed Type(const std::string& text, bool textFlag = true, int e = 24,
                                int rows = 3, int indent = -1, bool lineStart = false) {
    // The text, colour, character size e and grid are stored on the holder, which TypeText then
    // reads.
    EXPECT_TRUE(holder_.SetTextDirect(text, font_, 0xFFFFFF, e, 20, rows, textFlag));
    holder_.SetPosition(originX_, originY_);
    // wait_ is passed as a variable the renderer may change ($n sets it to 0), and the callback
    // records the wait count seen at each typed character.
    const GlyphTextRenderer::Typed typed =
        renderer_.TypeText(holder_, 20, rows, &target_, wait_, indent, lineStart,
                           [this](int& count) { waits_.push_back(count); });
    EXPECT_TRUE(typed.drawn);
    return typed;
  }

  // Pixels are read row by row with a pitch of kWidth; the alpha is the top byte.
  std::uint32_t At(int x, int y) const { return target_.GetBits(0)[y * kWidth + x]; }

  // Pen positions of the drawn characters, relative to the holder, top to bottom and left to
  // right (the order of typing for text without ruby).
  std::vector<Pen> Pens() const {
    // Rows are scanned first, so ruby drawn above the line comes before the main text even when it
    // was typed later.
    std::vector<Pen> pens;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Only fully opaque pixels count: outline pixels carry alpha 0xFE and transparent ones 0,
        // so neither becomes a pen.
        if (At(x, y) >> 24 == 0xFF) pens.push_back({x - kDotX - originX_, y - kDotY - originY_});
      }
    }
    return pens;
  }

  // Drops the font handles from the rasterizer's log and keeps the codes in drawing order.
  std::vector<std::uint16_t> Codes() const {
    std::vector<std::uint16_t> codes;
    for (const auto& [font, code] : rasterizer_.drawn) codes.push_back(code);
    return codes;
  }

  // Tests change these values after the renderer is built and expect drawing to use the new ones.
  int readGrey_ = 100;
  int readOutline_ = 50;
  std::string hero_ = kHero;
  std::string family_;
  BoxRasterizer rasterizer_;
  RecordingReporter reporter_;
  GlyphTextRenderer renderer_;
  GraphicsContext context_;
  std::minstd_rand random_;
  CDIBSprite holder_;
  CDIBitmap target_;
  const TextFont* font_ = nullptr;
  const TextFont* ruby_ = nullptr;
  int originX_ = 0;
  int originY_ = 0;
  int wait_ = 3;
  std::vector<int> waits_;
};

// Lines are 32 pixels apart because the characters are 24 pixels high; see
// LineHeightIs32UpTo24PixelsAnd64Above.
TEST_F(GlyphTextRendererTest, LinesBreakByTheGridWithKinsokuOnlyUnderTheTextFlag) {
  struct Case {
    const char* name;
    std::string text;
    bool textFlag;
    std::vector<Pen> pens;
  };
  const std::vector<Case> cases = {
      // The last column takes only closing punctuation: 19 then 6.
      {"flag", Repeat(kA, 25), true, Join(Line(0, 0, 19, 24), Line(32, 0, 6, 24))},
      {"flag, 20th is 。", Repeat(kA, 19) + kMaru + Repeat(kA, 5), true,
       Join(Line(0, 0, 20, 24), Line(32, 0, 5, 24))},
      {"no flag", Repeat(kA, 25), false, Join(Line(0, 0, 20, 24), Line(32, 0, 5, 24))},
      // A line feed right after a character typed in the last column makes no empty line.
      {"no flag, line feed at the break", Repeat(kA, 20) + "\n" + kA, false,
       Join(Line(0, 0, 20, 24), Line(32, 0, 1, 24))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case clears the target first, because Pens reads every opaque pixel left on it.
    target_.Fill(0, 0);
    Type(c.text, c.textFlag);
    EXPECT_EQ(Pens(), c.pens);
  }
}

TEST_F(GlyphTextRendererTest, HangingIndentContinuesAfterTheBracketWithTheLineStartFlag) {
  struct Case {
    bool lineStart;
    int continuationColumn;
  };
  for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.lineStart);
    target_.Fill(0, 0);
    // The text is 「 followed by 30 あ, with textFlag true and indent left at -1, so only lineStart
    // changes between the two runs.
    Type(kOpen + Repeat(kA, 30), true, 24, 3, -1, c.lineStart);
    // 「 in column 0, 18 characters in columns 1..18, the other 12 on the next line.
    EXPECT_EQ(Pens(), Join(Line(0, 0, 19, 24), Line(32, c.continuationColumn, 12, 24)));
    EXPECT_EQ(holder_.Indent(), 0);
    // The pen ends after the twelve characters on the second line: 13 * 24 = 312 with lineStart
    // and 12 * 24 = 288 without.
    EXPECT_EQ(holder_.GetPlacedX(), (c.continuationColumn + 12) * 24);
    EXPECT_EQ(holder_.GetPlacedY(), 32);
  }
}

TEST_F(GlyphTextRendererTest, AnOpeningBracketStartsNoIndentWithoutTheTextFlag) {
  Type(kOpen + Repeat(kA, 21), false);
  EXPECT_EQ(Pens(), Join(Line(0, 0, 20, 24), Line(32, 0, 2, 24)));
  // Indent stays -1, so the opening bracket set no hanging indent.
  EXPECT_EQ(holder_.Indent(), -1);
}

TEST_F(GlyphTextRendererTest, HalfWidthCharactersAdvanceHalfAColumnRoundedDown) {
  // With e = 25 a half-width letter advances 25 / 2 = 12, so a, b and c land at 0, 12 and 24 and あ
  // at 36.
  Type(std::string("abc") + kA, true, 25);
  EXPECT_EQ(Pens(), (std::vector<Pen>{{0, 0}, {12, 0}, {24, 0}, {36, 0}}));
  EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{'a', 'b', 'c', kCodeA}));
  // The full-width あ advances a whole e, which leaves the pen at 36 + 25 = 61.
  EXPECT_EQ(holder_.GetPlacedX(), 36 + 25);
  // Three half-width letters and one full-width character give one wait.
  EXPECT_EQ(waits_.size(), 1u) << "only full-width characters wait";
}

// The grid is 20 columns of 24 pixels: 40 half-width letters a line.
TEST_F(GlyphTextRendererTest, HalfWidthTextWrapsByWordsAtTheGridsRightEdge) {
  // Spaces draw nothing, so the indices count drawn letters only.
  struct Case {
    std::string text;
    std::size_t firstOnSecondLine;  // index among the drawn letters
    int placedX;
  };
  // First case: the 36 a end at 432 and the space at 444, and seven b would reach 528 past 480, so
  // the word moves down whole and the pen ends at 84.
  const Case cases[] = {
      {std::string(36, 'a') + " bbbbbbb", 36, 7 * 12},
      {std::string(32, 'a') + " bbbbbbb", 39, 480},  // the word ends on the edge and stays
      {std::string(45, 'c'), 40, 5 * 12},          // longer than a line: cut at the edge
      {Repeat(kA, 18) + "words", 18, 5 * 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    target_.Fill(0, 0);
    // Three rows leave room for every wrapped case, so nothing overflows here.
    Type(c.text, true, 24, 3);
    const std::vector<Pen> pens = Pens();
    // Stops the test before the indexing below if fewer letters were drawn than the case expects.
    ASSERT_GE(pens.size(), c.firstOnSecondLine);
    for (std::size_t k = 0; k < pens.size(); ++k) {
      EXPECT_EQ(pens[k].y, k < c.firstOnSecondLine ? 0 : 32) << k;
    }
    // In the second case all 39 letters fit on the first line, so there is no second-line letter
    // to check.
    if (c.firstOnSecondLine < pens.size()) {
      EXPECT_EQ(pens[c.firstOnSecondLine].x, 0);
    }
    EXPECT_EQ(holder_.GetPlacedX(), c.placedX);
  }
}

TEST_F(GlyphTextRendererTest, HalfWidthTextWrappedPastTheLastRowStopsAtTheWord) {
  const std::string text = std::string(36, 'a') + " bbbbbbb";
  // The 36 a and the space take bytes 0 to 36, so the word that would wrap onto a second row
  // starts at byte 37.
  EXPECT_EQ(Type(text, true, 24, 1).overflowAt, 37u);
  EXPECT_EQ(*holder_.Text(), text);
  EXPECT_EQ(Pens().size(), 36u);
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(GlyphTextRendererTest, SpacesAdvanceWithoutDrawing) {
  // The full-width space advances 24, あ draws at 24, and the half-width space adds 12, so the
  // second あ lands at 60.
  Type(std::string(kIdeoSpace) + kA + " " + kA);
  // Neither space reaches the rasterizer.
  EXPECT_EQ(Pens(), (std::vector<Pen>{{24, 0}, {60, 0}}));
  EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{kCodeA, kCodeA}));
  EXPECT_EQ(waits_.size(), 3u) << "the full-width space is typed and waits";
}

TEST_F(GlyphTextRendererTest, LineFeedsAndBackslashNStartNewLinesAtTheIndent) {
  // Five rows take the four line starts this text makes; the backslash-space before the last あ
  // leaves the pen where it was.
  Type(std::string(kA) + "\r\n" + kA + "\\n" + kA + "\\N" + kA + "\\ " + kA, true, 24, 5);
  EXPECT_EQ(Pens(), (std::vector<Pen>{{0, 0}, {0, 32}, {0, 64}, {0, 96}, {24, 96}}));
  EXPECT_TRUE(reporter_.reports.empty());
}

TEST_F(GlyphTextRendererTest, ABadControlCodeIsReportedOnceAndBecomesASpace) {
  Type(std::string(kA) + "\\q" + kA);
  ASSERT_EQ(reporter_.reports.size(), 1u);
  EXPECT_EQ(reporter_.reports[0].message, kBadCodeText);
  EXPECT_EQ(reporter_.reports[0].detail, "[q]");
  // The holder's text is rewritten with a backslash-space in place of \q, so the code is not
  // reported again.
  EXPECT_EQ(*holder_.Text(), std::string(kA) + "\\ " + kA);
  EXPECT_EQ(Pens(), (std::vector<Pen>{{0, 0}, {24, 0}}));

  // Retyping the rewritten text must add no report, since the bad code is gone.
  std::string retyped = *holder_.Text();
  Type(retyped);
  EXPECT_EQ(reporter_.reports.size(), 1u);
}

TEST_F(GlyphTextRendererTest, DollarNTurnsTheWaitsOffForTheRest) {
  Type(std::string(kA) + kA + "$n" + kA + kA);
  // The first two あ wait with the fixture's count of 3; after $n every wait count is 0.
  EXPECT_EQ(waits_, (std::vector<int>{3, 3, 0, 0}));
  // TypeText writes the cleared wait back into the variable it was given.
  EXPECT_EQ(wait_, 0);
  EXPECT_EQ(Pens(), Line(0, 0, 4, 24));
}

TEST_F(GlyphTextRendererTest, ADollarBeforeAnyOtherLetterIsDropped) {
  // The dollar sign is dropped and x is typed as a half-width letter at 0, so あ lands at 12.
  Type(std::string("$x") + kA);
  EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{'x', kCodeA}));
  EXPECT_EQ(Pens(), (std::vector<Pen>{{0, 0}, {12, 0}}));
}

// Typing stops at the row past the grid's last and says where; the text is kept whole for the
// caller, which shows the rest on a page of its own. Text that ends on the last row fits.
TEST_F(GlyphTextRendererTest, TypingStopsAtTheRowPastTheLastAndTellsWhere) {
  // Byte offsets: the first あ takes 0-1, line feeds 2 and 5, and the third row's first あ starts at
  // byte 6, which is where two rows overflow.
  const std::string threeRows = std::string(kA) + "\n" + kA + "\n" + kA + kA;
  struct Case {
    const char* name;
    std::string text;
    bool textFlag;
    int rows;
    std::size_t overflowAt;
    std::vector<Pen> pens;
  };
  // In the last case 19 あ fill the one row under the text flag, so typing stops at 19 * 2 = 38.
  const std::vector<Case> cases = {
      {"third row of two", threeRows, true, 2, 6, {{0, 0}, {0, 32}}},
      {"without the text flag", threeRows, false, 2, 6, {{0, 0}, {0, 32}}},
      {"three rows of three", threeRows, true, 3, std::string::npos,
       {{0, 0}, {0, 32}, {0, 64}, {24, 64}}},
      {"a line break ending the last row", std::string(kA) + "\n" + kA + "\n", true, 2,
       std::string::npos, {{0, 0}, {0, 32}}},
      {"wrapped past the last row", Repeat(kA, 22), true, 1, 38, Line(0, 0, 19, 24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target_.Fill(0, 0);
    // overflowAt is std::string::npos when the whole text fits.
    EXPECT_EQ(Type(c.text, c.textFlag, 24, c.rows).overflowAt, c.overflowAt);
    // The holder keeps the whole text even when typing stops early.
    EXPECT_EQ(*holder_.Text(), c.text);
    EXPECT_EQ(Pens(), c.pens);
    EXPECT_TRUE(reporter_.reports.empty());
  }
}

TEST_F(GlyphTextRendererTest, LineHeightIs32UpTo24PixelsAnd64Above) {
  // Only e changes, and the second あ's y gives the line height.
  for (const auto& [e, lineHeight] : {std::pair{24, 32}, std::pair{25, 64}, std::pair{28, 64}}) {
    SCOPED_TRACE(e);
    target_.Fill(0, 0);
    Type(std::string(kA) + "\n" + kA, true, e);
    EXPECT_EQ(Pens(), (std::vector<Pen>{{0, 0}, {0, lineHeight}}));
  }
}

TEST_F(GlyphTextRendererTest, PlaceholdersBecomeTheHeroNamesWithoutWaits) {
  // ●名● is replaced by hero_; ▲氏▲ by family_, which is empty and so types nothing.
  Type(std::string(kA) + kNameCode + kA + kFamilyCode + kA);
  // The two codes in the middle are the two characters of kHero, drawn in the order they appear in
  // it.
  EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{kCodeA, 0x88ea, 0x96e7, kCodeA, kCodeA}));
  EXPECT_EQ(Pens(), Line(0, 0, 5, 24));
  // Only the three あ written in the text wait; characters from the names do not.
  EXPECT_EQ(waits_.size(), 3u);
}

// A name typed with half-width letters is typed as text is: half a column each.
TEST_F(GlyphTextRendererTest, AHalfWidthHeroNameIsTypedCharacterByCharacter) {
  // The full-width character after Ken still advances a whole column, so あ lands at 36 + 24 = 60.
  hero_ = "Ken\x88\xea";  // Ken一
  Type(std::string(kNameCode) + kA);
  EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{'K', 'e', 'n', 0x88ea, kCodeA}));
  EXPECT_EQ(Pens(), (std::vector<Pen>{{0, 0}, {12, 0}, {24, 0}, {36, 0}, {60, 0}}));
}

TEST_F(GlyphTextRendererTest, APlaceholderCutShortAtTheEndIsTypedAsCharacters) {
  // Only the first four bytes are kept, so no closing marker follows and the two two-byte
  // characters are drawn as they stand.
  Type(std::string(kNameCode).substr(0, 4));
  EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{0x819c, 0x96bc}));
}

TEST_F(GlyphTextRendererTest, UnfinishedBytesAtTheEndStopTyping) {
  // Each text ends with a lone lead byte, a lone backslash or a lone dollar sign.
  for (const std::string& text :
       {std::string(kA) + "\x82", std::string(kA) + "\\", std::string(kA) + "$"}) {
    target_.Fill(0, 0);
    Type(text);
    // Only the first あ is drawn, and nothing is reported for the cut-off byte.
    EXPECT_EQ(Pens(), (std::vector<Pen>{{0, 0}})) << text;
    EXPECT_TRUE(reporter_.reports.empty());
  }
}

TEST_F(GlyphTextRendererTest, RubyIsDrawnTwelvePixelsAboveInTheRubyFont) {
  originX_ = 10;
  originY_ = 40;
  // The nonzero origin checks that both the ruby and the main text are placed relative to the
  // holder.
  Type(std::string(kA) + "$r+" + kA + "-x" + kI + "$" + kA);
  // Main text: あ at 0 and 24; ruby from x 24: + moves 6 right, あ at 30, - moves 6 left of 42,
  // い at 36, all 12 above the line.
  EXPECT_EQ(Pens(), (std::vector<Pen>{{30, -12}, {36, -12}, {0, 0}, {24, 0}}));
  // Font 1 is the ruby font, so the two ruby characters come from it and the main あ from font 0.
  EXPECT_EQ(rasterizer_.drawn, (std::vector<std::pair<int, std::uint16_t>>{
                                   {0, kCodeA}, {1, kCodeA}, {1, kCodeI}, {0, kCodeA}}));
  // Ruby does not move the main pen: two main あ leave it 48 pixels past the holder's x of 10.
  EXPECT_EQ(holder_.GetPlacedX(), 10 + 48);
  // Only the two main characters wait.
  EXPECT_EQ(waits_.size(), 2u);
}

TEST_F(GlyphTextRendererTest, RubyWithoutItsClosingDollarEndsWithTheText) {
  originY_ = 40;
  Type(std::string(kA) + "$r" + kI);
  // The ruby い sits over the pen after the first あ, at x 24 and 12 above the line.
  EXPECT_EQ(Pens(), (std::vector<Pen>{{24, -12}, {0, 0}}));
}

TEST_F(GlyphTextRendererTest, RubyPastTheLastColumnMovesToTheNextLine) {
  originY_ = 40;
  // The 18 あ fill columns 0 to 17, so the ruby starts at 18 * 24 = 432.
  Type(Repeat(kA, 18) + "$r" + kI + kI + kI + "$");
  // Ruby starts at 432 = column 18; the third character finds rx = 456 >= 19 * 24.
  EXPECT_EQ(Pens(), Join(Join(std::vector<Pen>{{432, -12}, {444, -12}}, Line(0, 0, 18, 24)),
                         std::vector<Pen>{{0, 20}}));
}

TEST_F(GlyphTextRendererTest, ALayoutOnlyTargetLaysOutWithoutDrawing) {
  // Twenty-one あ under the text flag give 19 on the first line and 2 on the second.
  ASSERT_TRUE(holder_.SetTextDirect(Repeat(kA, 21), font_, 0xFFFFFF, 24, 20, 3, true));
  // A null target lays out without drawing, so drawn is false even though the holder's placement
  // is updated.
  EXPECT_FALSE(renderer_.TypeText(holder_, 20, 3, nullptr, wait_, -1, false, {}).drawn);
  EXPECT_EQ(holder_.GetPlacedX(), 2 * 24);
  EXPECT_EQ(holder_.GetPlacedY(), 32);
  // No glyph is rendered at all in layout-only mode.
  EXPECT_TRUE(rasterizer_.drawn.empty());
}

TEST_F(GlyphTextRendererTest, ASpriteWithoutTextIsNotTyped) {
  // holder_ was never given text, so there is nothing to type and drawn is false.
  EXPECT_FALSE(renderer_.TypeText(holder_, 20, 3, &target_, wait_, -1, false, {}).drawn);
}

// The layout-only marker tells an overflow as typing does: the game checker measures with it.
TEST_F(GlyphTextRendererTest, ALayoutOnlyTargetTellsWhereTheTextOverflows) {
  ASSERT_TRUE(holder_.SetTextDirect(Repeat(kA, 41), font_, 0xFFFFFF, 24, 20, 2, true));
  // Two rows of 19 characters take 38 * 2 = 76 bytes, the offset where the 39th あ starts.
  EXPECT_EQ(renderer_.TypeText(holder_, 20, 2, nullptr, wait_, -1, false, {}).overflowAt, 76u);
}

TEST_F(GlyphTextRendererTest, CharacterListsMatchWholeTwoByteEntries) {
  struct Case {
    std::uint16_t code;
    bool lineEnd;
    bool indent;
  };
  // The final case's bytes each occur inside some entry of the lists but do not form a whole
  // entry.
  const std::vector<Case> cases = {
      {0x8176, true, false},   // 」
      {0x8142, true, false},   // 。
      {0x8148, true, false},   // ？
      {0x8175, false, true},   // 「
      {0x8179, false, true},   // 【
      {kCodeA, false, false},  // あ
      {0x7681, false, false},  // bytes straddling two entries
  };
  for (const Case& c : cases) {
    EXPECT_EQ(renderer_.IsLineEndChar(c.code), c.lineEnd) << std::hex << c.code;
    EXPECT_EQ(renderer_.IsIndentChar(c.code), c.indent) << std::hex << c.code;
  }
  // Setting a list replaces it, so 。 stops counting as a line end once the list holds only あ.
  renderer_.SetLineEndChars(kA);
  // The trailing 0x81 has no second byte, so it forms no entry and does not match 0x8175, whose
  // lead byte it shares.
  renderer_.SetIndentChars(std::string(kI) + "\x81");
  EXPECT_TRUE(renderer_.IsLineEndChar(kCodeA));
  EXPECT_FALSE(renderer_.IsLineEndChar(0x8142));
  EXPECT_TRUE(renderer_.IsIndentChar(kCodeI));
  EXPECT_FALSE(renderer_.IsIndentChar(0x8175));
}

// DrawGlyph on a 4 x 3 surface filled with a marker, the glyph a 2 x 2 box of levels
// 23 24 / 64 0 (c = 200: transparent, (200 * 96) >> 8 = 75, (200 * 256) >> 8 = 200, 0).
class DrawGlyphTest : public GlyphTextRendererTest {
 protected:
  // Buffer pixels the glyph must leave alone keep this value, so any stray write shows.
  static constexpr std::uint32_t kMarker = 0x12345678;
  // 0x4B is 75 and 0xC8 is 200, the scaled greys worked out in the class comment.
  static constexpr std::uint32_t kGrey75 = 0xFF4B4B4B;
  static constexpr std::uint32_t kGrey200 = 0xFFC8C8C8;

  DrawGlyphTest() {
    rasterizer_.glyph.width = 2;
    rasterizer_.glyph.height = 2;
    rasterizer_.glyph.originX = 0;
    // With originX 0 and originY equal to the ascent, the box's top-left pixel lands exactly on
    // the drawing position.
    rasterizer_.glyph.originY = kAscent;
    // Two rows of four entries each, the last two of each row being the padding set by the
    // unchanged pitch of 4.
    rasterizer_.glyph.levels = {23, 24, 0, 0, 64, 0, 0, 0};
  }

  // The 4 x 3 surface lies inside a 6 x 5 buffer whose border must stay untouched.
  std::vector<std::uint32_t> Draw(int x, int y) {
    // Each draw starts from a full marker fill, so results from earlier cases cannot carry over.
    buffer_.assign(kBufferPitch * 5, kMarker);
    // The glyph's colour c is 200.
    EXPECT_TRUE(renderer_.DrawGlyph(*font_, kCodeA, 200, x, y, Visible()));
    std::vector<std::uint32_t> visible;
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < kBufferPitch; ++column) {
        const std::uint32_t pixel = buffer_[row * kBufferPitch + column];
        // The visible surface is rows 1 to 3 and columns 1 to 4 of the buffer; pixels inside are
        // returned row by row, and the test fails if any border pixel was written.
        const bool inside = row >= 1 && row <= 3 && column >= 1 && column <= 4;
        if (inside) {
          visible.push_back(pixel);
        } else {
          EXPECT_EQ(pixel, kMarker) << "border " << column << ", " << row;
        }
      }
    }
    return visible;
  }

  GlyphTextRenderer::Surface Visible() {
    // The surface starts one row and one column into the buffer and keeps the buffer's pitch of 6,
    // so a draw that overruns its clip would reach the checked border.
    return {buffer_.data() + kBufferPitch + 1, kBufferPitch, 4, 3};
  }

  static constexpr int kBufferPitch = 6;
  std::vector<std::uint32_t> buffer_;
};

// In the first case, level 23 at (1, 0) is written as 0, not left as the marker, so box pixels
// below the threshold still overwrite the surface.
TEST_F(DrawGlyphTest, LevelsBecomeOpaqueGreyOrTransparentAndTheBoxIsClipped) {
  constexpr std::uint32_t M = kMarker;
  constexpr std::uint32_t G = kGrey75;
  constexpr std::uint32_t W = kGrey200;
  struct Case {
    int x;
    int y;
    std::vector<std::uint32_t> pixels;
  };
  const std::vector<Case> cases = {
      {1, 0, {M, 0, G, M, /**/ M, W, 0, M, /**/ M, M, M, M}},
      {-1, 1, {M, M, M, M, /**/ G, M, M, M, /**/ 0, M, M, M}},
      {3, 2, {M, M, M, M, /**/ M, M, M, M, /**/ M, M, M, 0}},
      {0, -1, {W, 0, M, M, /**/ M, M, M, M, /**/ M, M, M, M}},
      {4, 0, {M, M, M, M, /**/ M, M, M, M, /**/ M, M, M, M}},
      {0, 3, {M, M, M, M, /**/ M, M, M, M, /**/ M, M, M, M}},
      {-2, -2, {M, M, M, M, /**/ M, M, M, M, /**/ M, M, M, M}},
  };
  // The last three cases put the box wholly outside the surface, so every pixel keeps the marker.
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(c.x, c.y), c.pixels) << c.x << ", " << c.y;
  }
}

TEST_F(DrawGlyphTest, AClosedFontDrawsNothing) {
  buffer_.assign(kBufferPitch * 5, kMarker);
  // Closing handle 0 makes the fake refuse the main font's glyphs.
  rasterizer_.CloseFont(0);
  // DrawGlyph returns false when the glyph cannot be rendered, and the surface stays untouched.
  EXPECT_FALSE(renderer_.DrawGlyph(*font_, kCodeA, 200, 0, 0, Visible()));
  EXPECT_EQ(buffer_, std::vector<std::uint32_t>(kBufferPitch * 5, kMarker));
}

TEST_F(GlyphTextRendererTest, DrawCharacterOutlinesTheGlyphInTheStyleOfTheColour) {
  struct Case {
    std::uint32_t colour;
    std::uint32_t glyph;
    std::uint32_t outline;
  };
  // Unread: 255 -> (255 * 256) >> 8 = 255 with outline 0x010101; read: the settings' greys.
  for (const Case& c :
       {Case{0xFFFFFF, 0xFFFFFFFF, 0xFE010101}, Case{0xFFFFFE, 0xFF646464, 0xFE323232}}) {
    // The target is cleared for each case, so neighbours not written stay 0.
    target_.Fill(0, 0);
    // The colour of 0xFFFFFE draws in the read style, with the settings' greys 100 and 50 (0x64
    // and 0x32).
    ASSERT_TRUE(holder_.SetTextDirect("", font_, c.colour, 24, 20, 3, true));
    ASSERT_TRUE(renderer_.DrawCharacter(holder_, 10, 10, kCodeA, target_));
    // Drawn at (10, 10), the dot lands one column right and two rows down, at (11, 12).
    EXPECT_EQ(At(11, 12), c.glyph);
    // The outline covers the four side neighbours with alpha 0xFE; the diagonal checked below
    // stays empty.
    for (const auto& [x, y] :
         {std::pair{10, 12}, std::pair{12, 12}, std::pair{11, 11}, std::pair{11, 13}}) {
      EXPECT_EQ(At(x, y), c.outline) << x << ", " << y;
    }
    EXPECT_EQ(At(10, 11), 0u);
  }
}

// Read text at the default greys (glyph and outline both 128) would draw both alike; the outline
// then goes dark under a bright glyph and light under a dark one, and greys apart enough stay.
TEST_F(GlyphTextRendererTest, ReadOutlinesKeepTheirContrastWithTheGlyph) {
  struct Case {
    int glyph;
    int outline;
    std::uint32_t expected;
  };
  // Where glyph and outline greys are too close, a bright glyph gets a near-black outline and a
  // dark one gets white; 128 against 60 keeps the outline's own grey of 0x3C.
  for (const Case& c : {Case{128, 128, 0xFE010101}, Case{200, 180, 0xFE010101},
                        Case{60, 80, 0xFEFFFFFF}, Case{128, 60, 0xFE3C3C3C}}) {
    readGrey_ = c.glyph;
    readOutline_ = c.outline;
    target_.Fill(0, 0);
    // Colour 0x808080 is typed in the read style, which uses readGrey_ and readOutline_ as set
    // just above.
    ASSERT_TRUE(holder_.SetTextDirect("", font_, 0x808080, 24, 20, 3, true));
    ASSERT_TRUE(renderer_.DrawCharacter(holder_, 10, 10, kCodeA, target_));
    EXPECT_EQ(At(10, 12), c.expected) << c.glyph << " " << c.outline;
    // The glyph pixel's low byte is the glyph grey, whatever its outline becomes.
    EXPECT_EQ(At(11, 12) & 0xFF, static_cast<std::uint32_t>(c.glyph)) << c.glyph;
  }
}

TEST_F(GlyphTextRendererTest, GlyphsAtTheSurfaceCornerStayInside) {
  ASSERT_TRUE(holder_.SetTextDirect("", font_, 0xFFFFFF, 24, 20, 3, true));
  // At (638, 237) the dot lands on the last pixel, (639, 239).
  EXPECT_TRUE(renderer_.DrawCharacter(holder_, kWidth - 2, kHeight - 3, kCodeA, target_));
  // This glyph falls wholly outside the surface and must write nothing.
  EXPECT_TRUE(renderer_.DrawCharacter(holder_, -30, -30, kCodeA, target_));
  EXPECT_EQ(At(kWidth - 1, kHeight - 1), 0xFFFFFFFFu);
  int changed = 0;
  // Only the one dot is expected to change among all 640 * 240 pixels.
  for (int k = 0; k < kWidth * kHeight; ++k) changed += target_.GetBits(0)[k] != 0;
  EXPECT_EQ(changed, 1);
}

TEST_F(GlyphTextRendererTest, LabelsPlaceBytesTwelvePixelsApartAndOutlineOnce) {
  CDIBitmap picture(context_);
  // The picture is 52 pixels wide, enough for four characters twelve pixels apart plus one more
  // column.
  ASSERT_TRUE(picture.Create(12 * 4 + 4, 28, 1, false, false));
  // Without a label font RenderLabel returns without reaching the rasterizer.
  renderer_.RenderLabel(picture, std::string("a\tb") + kA, nullptr, 0xFFFFFF);
  EXPECT_TRUE(Codes().empty()) << "no label font, nothing drawn";

  renderer_.SetLabelFont(font_);
  // Each byte moves the pen 12, so a, the tab, b and あ's two bytes start at 0, 12, 24 and 36.
  renderer_.RenderLabel(picture, std::string("a\tb") + kA, nullptr, 0xFFFFFF);
  EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{'a', 'b', kCodeA}));
  const std::uint32_t* pixels = picture.GetBits(0);
  const int pitch = picture.GetWidth();
  // Each dot is opaque white with a black outline of alpha 0xFE just to its right.
  for (const int x : {0, 24, 36}) {
    EXPECT_EQ(pixels[kDotY * pitch + x + kDotX], 0xFFFFFFFFu) << x;
    EXPECT_EQ(pixels[kDotY * pitch + x + kDotX + 1], 0xFE000000u) << x;
  }
  // The tab moves the pen but draws nothing.
  EXPECT_EQ(pixels[kDotY * pitch + 12 + kDotX], 0u) << "the tab draws nothing";
}

TEST_F(GlyphTextRendererTest, ReleasedFontsAreClosedAndForgotten) {
  renderer_.SetLabelFont(font_);
  // Releasing font_ closes its handle 0 in the rasterizer and also clears it as the label font.
  renderer_.ReleaseFont(font_);
  EXPECT_TRUE(rasterizer_.closed.contains(0));
  CDIBitmap picture(context_);
  ASSERT_TRUE(picture.Create(16, 28, 1, false, false));
  // With no label font left, the label draws nothing.
  renderer_.RenderLabel(picture, "a", nullptr, 0xFFFFFF);
  EXPECT_TRUE(rasterizer_.drawn.empty());
}

TEST(GlyphTextRendererRealFontTest, TheDefaultFaceDrawsOpaqueOutlinedPixels) {
  FreeTypeFontRasterizer rasterizer;
  int grey = 128;
  std::string name;
  // grey and name are declared before the renderer, so they exist while the renderer uses them.
  GlyphTextRenderer renderer(rasterizer, {grey, grey, name, name}, nullptr);
  // ＭＳ ゴシック
  const TextFont* font = renderer.CreateFont(
      {"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e", 24, false, false});
  // This test needs FreeType to find the requested face and stops here if CreateFont fails.
  ASSERT_NE(font, nullptr);
  GraphicsContext context;
  std::minstd_rand random(1);
  CDIBSprite holder(context, random);
  // White text is the unread style, so the outline is 0xFE010101 as in
  // DrawCharacterOutlinesTheGlyphInTheStyleOfTheColour.
  ASSERT_TRUE(holder.SetTextDirect("", font, 0xFFFFFF, 24, 20, 3, true));
  CDIBitmap target(context);
  ASSERT_TRUE(target.Create(48, 48, 1, false, false));
  // あ at (4, 4) fits inside the 48 x 48 target.
  ASSERT_TRUE(renderer.DrawCharacter(holder, 4, 4, kCodeA, target));
  int opaque = 0;
  int outline = 0;
  for (int k = 0; k < 48 * 48; ++k) {
    // Fully opaque pixels are glyph pixels; outline pixels carry alpha 0xFE and are counted below.
    opaque += target.GetBits(0)[k] >> 24 == 0xFF;
    outline += target.GetBits(0)[k] == 0xFE010101u;
  }
  // Each count must pass 20, showing a real glyph drawn with its outline rather than a stray pixel
  // or two.
  EXPECT_GT(opaque, 20);
  EXPECT_GT(outline, 20);
}

}  // namespace
}  // namespace halcyra
