// What a maker probably meant by a word that is no statement word: a line of English text
// written without msg (the first word is taken for a statement), or a statement word misspelt.
// For the checker's report of an unknown word.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

class WordSuggestion {
 public:
  // The hint to add after "unknown statement word "WORD"": "did you mean `msg "LINE"`?" when
  // line (the statement's line, word first, without its line break) reads as a sentence, else
  // "did you mean "WORD2"?" for the nearest statement word within two edits; empty when none
  // is near.
  static std::string For(std::string_view word, std::string_view line);

 private:
  static bool LooksLikeSentence(std::string_view word, std::string_view line);
  static std::string NearestStatementWord(std::string_view word);
};

}  // namespace halcyra
