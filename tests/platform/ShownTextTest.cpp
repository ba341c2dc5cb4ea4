/*
 * Checks ShownText, which turns Shift JIS, or UTF-8 from elsewhere, into UTF-8 fit to show in a
 * box or on one line. Control bytes become \xNN escapes, broken or invalid bytes become
 * replacement characters, and text over a Limits budget of bytes and lines is cut between
 * characters and ends with kEllipsis, with WasCut reporting the cut. Whole converts without any
 * budget.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/text/ShiftJis.h"
#include "platform/text/ShownText.h"

namespace halcyra {
namespace {

using namespace std::string_literals;

// The UTF-8 form of U+FFFD, the Unicode replacement character, which stands in for each broken
// byte or sequence below.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

TEST(ShownTextTest, ControlBytesAreEscapedAndBrokenShiftJisIsMarked) {
  struct Case {
    std::string shiftJis;
    ShownText::Limits limits;
    std::string shown;
  };
  // In kBox a CRLF becomes one newline and a tab stays; in kOneLine each line break and tab
  // becomes a space. NUL, ESC and DEL are escaped, while 0xFF, 0x80 and a lead byte with nothing
  // after it each become one replacement character.
  const Case cases[] = {
      {"a\0b"s, ShownText::kBox, "a\\x00b"},
      {"\x1b[31m", ShownText::kBox, "\\x1B[31m"},
      {"\x7f", ShownText::kBox, "\\x7F"},
      {"one\r\ntwo\tthree", ShownText::kBox, "one\ntwo\tthree"},
      {"one\r\ntwo\tthree", ShownText::kOneLine, "one two three"},
      {"a\xff" "b", ShownText::kBox, "a"s + kReplacement + "b"},
      {"a\x80" "b", ShownText::kBox, "a"s + kReplacement + "b"},
      {"\x82\xa0\x82", ShownText::kBox, "あ"s + kReplacement},  // a lead byte without its trail
      {Utf8ToShiftJis("名前の変更"), ShownText::kOneLine, "名前の変更"},
  };
  for (const Case& c : cases) {
    const ShownText shown(c.shiftJis, c.limits);
    EXPECT_EQ(shown.Utf8(), c.shown) << c.shiftJis;
    // None of these short inputs reaches the budget, so WasCut stays false.
    EXPECT_FALSE(shown.WasCut()) << c.shiftJis;
  }
}

TEST(ShownTextTest, Utf8FromElsewhereIsCheckedToo) {
  struct Case {
    std::string utf8;
    std::string shown;
  };
  // Overlong forms, surrogates and cut sequences give one replacement per byte: two for the
  // overlong slash, three for the surrogate, two for the cut character. A C1 control that is valid
  // UTF-8 is escaped by its code point, not by its bytes.
  const Case cases[] = {
      {"ok\0"s, "ok\\x00"},
      {"\xC2\x85", "\\x85"},                      // a C1 control
      {"\xC0\xAF", std::string(kReplacement) + kReplacement},  // an overlong '/'
      {"\xED\xA0\x80", std::string(kReplacement) + kReplacement + kReplacement},  // a surrogate
      {"\xE3\x81", std::string(kReplacement) + kReplacement},  // a cut character
      {"読む", "読む"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownText::FromUtf8(c.utf8, ShownText::kBox).Utf8(), c.shown) << c.utf8;
  }
}

// A text over its budget ends with "…" within the budget, cut between characters; one that
// just fits stays whole.
TEST(ShownTextTest, LongTextsAreCutBetweenCharactersAndEndWithAnEllipsis) {
  std::string page;
  // 2,000 CRLF-ended lines, so each line break counts against kBox.maxLines and not only the bytes
  // against maxBytes.
  for (int i = 0; i < 2000; ++i) page += "line " + std::to_string(i) + "\r\n";
  struct Case {
    const char* what;
    std::string shiftJis;
    bool cut;
  };
  const Case cases[] = {
      {"just fits", std::string(ShownText::kBox.maxBytes, 'x'), false},
      {"one byte over", std::string(ShownText::kBox.maxBytes + 1, 'x'), true},
      {"20,000 digits", std::string(20000, '7'), true},
      {"2,000 lines", page, true},
      {"3 MB of NUL", std::string(3 << 20, '\0'), true},
      {"double-byte", [] {
         std::string text;
         // A run of two-byte characters, so the cut must land between characters whose UTF-8 form
         // is longer than their Shift JIS form.
         for (int i = 0; i < 2000; ++i) text += "\x82\xa0";  // あ
         return text;
       }(), true},
  };
  for (const Case& c : cases) {
    const ShownText shown(c.shiftJis, ShownText::kBox);
    const std::string& text = shown.Utf8();
    EXPECT_EQ(shown.WasCut(), c.cut) << c.what;
    EXPECT_LE(text.size(), ShownText::kBox.maxBytes) << c.what;
    // At most maxLines lines means at most maxLines - 1 newline characters.
    EXPECT_LE(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
              ShownText::kBox.maxLines - 1) << c.what;
    // The 3 MB of NUL bytes come out escaped, so no raw NUL may be left in what is shown.
    EXPECT_EQ(text.find('\0'), std::string::npos) << c.what;
    EXPECT_EQ(text.ends_with(ShownText::kEllipsis), c.cut) << c.what;
    // Cut between characters: read again, the text is the same.
    EXPECT_EQ(ShownText::FromUtf8(text, ShownText::kBox).Utf8(), text) << c.what;
  }
  // Whole applies no budget: the page that kBox cuts comes back full length, less one byte for
  // each of its 2,000 CRLF pairs.
  EXPECT_EQ(ShownText::Whole(page).size(), page.size() - 2000);  // only the carriage returns go
}

}  // namespace
}  // namespace halcyra
