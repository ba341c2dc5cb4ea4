// The read list's numbering of a script: voice statements first, then the lines without one.
#include "script/VoiceNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace halcyra {
namespace {

const std::string kAiu = "\x82\xa0\x82\xa2\x82\xa4";  // あいう
const std::string kKaki = "\x82\xa9\x82\xab";         // かき

// (number, position) pairs as visited.
std::vector<std::pair<int, int>> Numbers(const std::string& text) {
  std::vector<std::pair<int, int>> numbers;
  ForEachReadNumber(text, [&](int number, int position) {
    numbers.emplace_back(number, position);
    return true;
  });
  return numbers;
}

TEST(VoiceNumbersTest, LinesWithoutAVoiceAreNumberedAfterTheVoicesInTextOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<int, int>> numbers;
  };
  const Case cases[] = {
      // A voiced line takes its voice's number; the line after the line wait has none of its own.
      {"voiced then unvoiced", "N\r\nvo a\r\n" + kAiu + "\r\nkey\r\n" + kKaki + "\r\nret\r\n",
       {{0, 3}, {1, 22}}},
      // The second text line continues the first message; a speaker name does not unvoice.
      {"continued line", "N\r\n" + kAiu + "\r\n" + kKaki + "\r\nret\r\nvo b\r\nmsg2 x\r\n" + kAiu + "\r\n",
       {{1, 3}, {0, 22}}},
      // A wait at the end of a text line ends its number too; `$` and `msg` lines are messages.
      {"wait after text", "N\r\n" + kAiu + " key\r\n$abc\r\nret\r\nmsg " + kKaki + "\r\n",
       {{0, 3}, {1, 15}, {2, 26}}},
      // Each choice of `vo_sel` has a voice number (at its count); the question after it is
      // numbered by it.
      {"choice", "N\r\nvo_sel 2\r\n" + kAiu + "\r\nselect 1\r\n" + kKaki + "\r\n",
       {{0, 3}, {1, 10}, {2, 10}, {3, 31}}},
      // Comments and double-byte bytes that spell a statement are passed over.
      {"comment", "N;" + kAiu + "\r\n" + kKaki + "\r\n", {{0, 10}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers(c.text), c.numbers) << c.name;
  }
}

TEST(VoiceNumbersTest, VisitingStopsWhenAsked) {
  int visits = 0;
  ForEachReadNumber("N\r\nvo a\r\nret\r\n" + kAiu + "\r\nret\r\n", [&](int, int) {
    ++visits;
    return false;
  });
  EXPECT_EQ(visits, 1);
}

}  // namespace
}  // namespace halcyra
