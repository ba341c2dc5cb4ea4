#include "platform/text/EncodingCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halcyra {
namespace {

TEST(EncodingCheckTest, TellsWellFormedUtf8) {
  struct Case {
    std::string text;
    bool utf8;
  };
  const Case cases[] = {
      {"plain ASCII\r\n", true},
      {"\xE3\x81\x82\xE3\x81\x84", true},             // あい
      {"\xF0\x9F\x98\x80 and \xC3\xA9", true},        // an emoji and é
      {"\x82\xa0\x82\xa2", false},                    // あい in Shift-JIS
      {"\xC0\xAF", false},                            // an overlong "/"
      {"\xED\xA0\x80", false},                        // a surrogate
      {"\xF4\x90\x80\x80", false},                    // past U+10FFFF
      {"\xE3\x81", false},                            // cut short
      {"\xB1", false},                                // a half-width katakana byte
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
}

TEST(EncodingCheckTest, CountsCharactersThatAreNotShiftJis) {
  EXPECT_EQ(NonShiftJisCharacters("A=1 \x82\xa0\xb1"), 0u);   // あ and a half-width ｱ
  EXPECT_EQ(NonShiftJisCharacters("\x81\x7F\xFD"), 2u);       // a lead byte alone, a stray byte
  EXPECT_EQ(NonShiftJisCharacters("\x85\x40x\x82"), 2u);      // unassigned, then cut short
}

// Each character code page 932 has no place for, with the column a maker's editor shows; what
// it holds (typographic quotes, the em dash, kanji shared with Japanese) is not named.
TEST(EncodingCheckTest, NamesEachCharacterShiftJisLacksWithItsColumn) {
  struct Named {
    int column;
    std::string utf8;
    char32_t codePoint;
    bool operator==(const Named&) const = default;
  };
  const struct {
    const char* language;
    std::string line;
    std::vector<Named> unheld;
  } cases[] = {
      {"English", "Caf\xC3\xA9 cr\xC3\xA8me", {{4, "\xC3\xA9", 0xE9}, {8, "\xC3\xA8", 0xE8}}},
      {"German", "Stra\xC3\x9F" "e", {{5, "\xC3\x9F", 0xDF}}},
      {"Vietnamese", "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t",
       {{3, "\xE1\xBA\xBF", 0x1EBF}, {9, "\xE1\xBB\x87", 0x1EC7}}},
      {"Korean", "\xED\x95\x9C\xEA\xB5\xAD",
       {{1, "\xED\x95\x9C", 0xD55C}, {2, "\xEA\xB5\xAD", 0xAD6D}}},
      {"simplified Chinese", "\xE7\xAE\x80\xE4\xBD\x93", {{1, "\xE7\xAE\x80", 0x7B80}}},
      {"quotes and dashes", "\xE2\x80\x9Cso\xE2\x80\x9D \xE2\x80\x94 \xE2\x80\x93",
       {{8, "\xE2\x80\x93", 0x2013}}},
      {"emoji", "a\xF0\x9F\x98\x80" "b", {{2, "\xF0\x9F\x98\x80", 0x1F600}}},
      {"Japanese", "\xE3\x81\x82\xE2\x98\x85", {}},
  };
  for (const auto& c : cases) {
    std::vector<Named> found;
    for (const UnheldCharacter& character : CharactersShiftJisLacks(c.line)) {
      ASSERT_TRUE(character.codePoint.has_value()) << c.language;
      found.push_back({character.column, character.utf8, *character.codePoint});
    }
    EXPECT_TRUE(found == c.unheld) << c.language;
  }
}

TEST(EncodingCheckTest, ABytePastUtf8IsNamedAloneWithoutACodePoint) {
  const std::vector<UnheldCharacter> unheld = CharactersShiftJisLacks("ab\xFF" "c\xE3\x81");
  ASSERT_EQ(unheld.size(), 3u);
  EXPECT_EQ(unheld[0].column, 3);
  EXPECT_EQ(unheld[0].utf8, "\xFF");
  EXPECT_FALSE(unheld[0].codePoint.has_value());
  EXPECT_EQ(unheld[1].column, 5);
  EXPECT_EQ(unheld[2].column, 6);
}

}  // namespace
}  // namespace halcyra
