#include "scenario/MessageSpeech.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

TEST(MessageSpeechTest, TheSpokenTextIsTheTextAsShownWithoutTypingCodes) {
  struct Case {
    std::string shiftJis;
    std::string spokenUtf8;
  };
  const std::vector<Case> cases = {
      {Utf8ToShiftJis("「ようこそ、$rきりみなと$霧港へ。」\n"), "「ようこそ、霧港へ。」"},
      {Utf8ToShiftJis("夜に$nなると"), "夜になると"},
      {Utf8ToShiftJis("一行目\\n二行目"), "一行目\n二行目"},
      {Utf8ToShiftJis("一行目\r\n二行目\n\n"), "一行目\n二行目"},
      {"\x83\x5c\x95\x5c", "ソ表"},  // trail bytes that are "\" are part of their character
      {Utf8ToShiftJis("半分$rるびの"), "半分"},  // ruby without its end runs to the text's end
      {Utf8ToShiftJis("終わり$"), "終わり"},
      {Utf8ToShiftJis("終わり\\"), "終わり"},
      {std::string(Utf8ToShiftJis("切れた")) + "\x82", "切れた"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spokenUtf8);
    EXPECT_EQ(ShiftJisToUtf8(SpokenMessageText(c.shiftJis)), c.spokenUtf8);
  }
}

}  // namespace
}  // namespace halcyra
