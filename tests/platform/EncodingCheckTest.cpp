#include "platform/text/EncodingCheck.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace halcyra
