// What an unknown statement word is taken for: English text written without msg, or the
// statement word nearest to a misspelling; nothing for a word near no statement word.
#include <gtest/gtest.h>

#include <string>

#include "script/WordSuggestion.h"

namespace halcyra {
namespace {

TEST(WordSuggestionTest, SuggestsMsgForASentenceAndTheNearestWordOtherwise) {
  const struct {
    const char* word;
    const char* line;
    std::string hint;
  } cases[] = {
      {"Light", "Light fell through the window.",
       "did you mean `msg \"Light fell through the window.\"`?"},
      {"Hello,", "Hello, said the girl", "did you mean `msg \"Hello, said the girl\"`?"},
      {"windw", "windw 0 0 400", "did you mean \"window\"?"},
      {"tittle", "tittle", "did you mean \"title\"?"},
      // Two words are a statement with its argument, not a sentence.
      {"Bgm1", "Bgm1 theme", "did you mean \"bgm1\"?"},
      {"frobnicate", "frobnicate 12", ""},
      // A quoted argument is a statement's, however many words the line holds.
      {"Msg2", "Msg2 \"a b c\" d", "did you mean \"msg2\"?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordSuggestion::For(c.word, c.line), c.hint) << c.line;
  }
}

}  // namespace
}  // namespace halcyra
