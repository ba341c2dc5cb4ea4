/*
 * Checks ScriptReader, which holds a script's bytes, passes over the marker byte at position 0 and
 * splits the rest into tokens and lines, reporting over-long input to its error sink. ReadToken
 * fills a buffer without moving on; Next then calls Advance with the token's length, as a
 * statement handler does. The last tests check that scrambled text is restored by SetText and
 * where Shift-JIS lead bytes fall.
 */
#include "script/ScriptReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "resource/ScrambleKey.h"
#include "tests/support/RecordedErrors.h"

namespace halcyra {
namespace {

using testing::RecordedErrors;

// The reader's messages are compared byte for byte against these.
const std::string kTokenTooLong = "\x83g\x81[\x83""N\x83\x93\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xe9|";
const std::string kLineTooLong =
    "\x82P\x8ds\x82\xaa\x82P\x82O\x82Q\x82S\x95\xb6\x8e\x9a\x82\xf0\x92\xb4\x82\xa6\x82\xc4\x82\xa2\x82\xe9|";

class ScriptReaderTest : public ::testing::Test {
 protected:
  void SetText(const std::string& text) { reader_.SetText(std::vector<char>(text.begin(), text.end())); }
  // Reads the next token and consumes it as a statement handler does.
  std::string Next(std::size_t capacity = 64) {
    // The capacity includes the terminating zero, so at most capacity - 1 bytes come back.
    std::vector<char> buffer(capacity);
    reader_.ReadToken(buffer.data(), capacity);
    reader_.Advance(std::strlen(buffer.data()));
    return buffer.data();
  }

  RecordedErrors errors_;
  ScriptReader reader_{errors_};
};

TEST_F(ScriptReaderTest, TokensAreSeparatedByBlanksTabsAndLineBreaks) {
  SetText("Nbg  a\t12\r\n\r\n  next\r\n");
  EXPECT_EQ(Next(), "bg");
  EXPECT_EQ(Next(), "a");
  EXPECT_EQ(Next(), "12");
  EXPECT_EQ(reader_.LineNumber(), 1);
  EXPECT_EQ(Next(), "next");
  EXPECT_EQ(reader_.LineNumber(), 3);
  // Past the last token, ReadToken yields an empty token.
  EXPECT_EQ(Next(), "");
  EXPECT_TRUE(reader_.AtEnd());
  EXPECT_TRUE(errors_.messages.empty());
}

TEST_F(ScriptReaderTest, ALineFeedDoesNotEndAnUnquotedToken) {
  // A lone LF stays inside the token; only blanks, tabs and CR LF separate tokens.
  SetText("Nab\ncd ef");
  EXPECT_EQ(Next(), "ab\ncd");
  EXPECT_EQ(Next(), "ef");
}

TEST_F(ScriptReaderTest, QuotedTokenKeepsBlanksAndEndsAfterTheClosingQuote) {
  SetText("N\"a b\"x");
  EXPECT_EQ(Next(), "a b");
  // Position 6 is the x just past the closing quote, although Next advanced by only the 3 bytes of
  // a b.
  EXPECT_EQ(reader_.Position(), 6);
  EXPECT_EQ(reader_.Current(), 'x');
}

TEST_F(ScriptReaderTest, TokenLengthAgainstCapacity) {
  // 63 bytes plus the terminator fill capacity 64 exactly; the 64-byte token is cut to 63 and
  // reported once.
  SetText("N" + std::string(63, 'a') + " " + std::string(64, 'b'));
  EXPECT_EQ(Next(64), std::string(63, 'a'));
  EXPECT_TRUE(errors_.messages.empty());
  const std::string cut = Next(64);
  EXPECT_EQ(cut, std::string(63, 'b'));
  EXPECT_EQ(errors_.messages, std::vector<std::string>{kTokenTooLong});
}

TEST_F(ScriptReaderTest, LineTextStopsAtTheLineEndAndLongLinesAreReported) {
  SetText("Nfirst line\r\nsecond");
  reader_.ReadLineText();
  EXPECT_STREQ(reader_.LineText(), "first line");
  // ReadLineText leaves the position where it was.
  EXPECT_EQ(reader_.Position(), 1);
  // 1023 bytes is the most a line may hold; one byte more is cut and reported.
  SetText("N" + std::string(1023, 'x') + "\r\n");
  reader_.ReadLineText();
  EXPECT_EQ(std::strlen(reader_.LineText()), 1023u);
  EXPECT_TRUE(errors_.messages.empty());
  SetText("N" + std::string(1024, 'x'));
  reader_.ReadLineText();
  EXPECT_EQ(std::strlen(reader_.LineText()), 1023u);
  EXPECT_EQ(errors_.messages, std::vector<std::string>{kLineTooLong});
}

// A long Japanese line is cut before the character that would not fit whole, and reported.
TEST_F(ScriptReaderTest, ALongLineIsCutAtACharacterBoundary) {
  std::string line;
  // 600 two-byte characters make 1200 bytes. Cutting at 1023 would split a character, so the cut
  // falls at 1022, which is 511 whole characters.
  for (int i = 0; i < 600; ++i) line += "\x82\xa0";  // あ
  SetText("N" + line + "\r\nnext");
  // ReadLineText returns false when it had to cut.
  EXPECT_FALSE(reader_.ReadLineText());
  EXPECT_EQ(std::string(reader_.LineText()), line.substr(0, 1022));
  EXPECT_EQ(errors_.messages, std::vector<std::string>{kLineTooLong});
  // With a single-byte x first, x plus 1022 bytes is exactly 1023 and ends on a boundary.
  SetText("Nx" + line);
  EXPECT_FALSE(reader_.ReadLineText());
  EXPECT_EQ(std::string(reader_.LineText()), "x" + line.substr(0, 1022));
}

TEST_F(ScriptReaderTest, ScrambledTextReadsLikeItsPlainForm) {
  std::string body = "A=1\r\nwait 2\r\n";
  // The X marker tells the reader that the body is scrambled; Scramble is applied from byte 1 with
  // key argument 0.
  std::string scrambled = "X" + body;
  Scramble(reinterpret_cast<std::uint8_t*>(scrambled.data()) + 1, body.size(), 0);
  ASSERT_NE(scrambled.substr(1), body);
  SetText(scrambled);
  // After unscrambling, the reader shows the plain body under an N marker.
  EXPECT_EQ(reader_.Text(), "N" + body);
}

TEST_F(ScriptReaderTest, LeadBytesOfTheScriptLanguage) {
  // Each pair sits at an edge of an accepted range, so an off-by-one at either end fails.
  const std::pair<unsigned, bool> cases[] = {{0x80, false}, {0x81, true}, {0x9F, true},
                                             {0xA0, true},  {0xA1, false}, {0xBF, false},
                                             {0xC0, true},  {0xFC, true},  {0xFD, false}};
  for (const auto& [byte, lead] : cases) {
    EXPECT_EQ(ScriptReader::IsLeadByte(static_cast<unsigned char>(byte)), lead) << byte;
  }
}

}  // namespace
}  // namespace halcyra
