#include "script/WordSuggestion.h"

#include <algorithm>
#include <vector>

#include "script/StatementShapes.h"

namespace halcyra {
namespace {

// Statement words are short; a word this far off from every one is no misspelling of them.
constexpr std::size_t kMostEdits = 2;
// A sentence has a few words; two words could be a statement with a misspelt word.
constexpr std::size_t kFewestSentenceWords = 3;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Letters, then perhaps the punctuation that ends a word in running text.
bool IsTextWord(std::string_view word) {
  while (!word.empty() && std::string_view(".,!?;:'\"").find(word.back()) != std::string_view::npos) {
    word.remove_suffix(1);
  }
  return !word.empty() && std::all_of(word.begin(), word.end(), IsLetter);
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string WordSuggestion::For(std::string_view word, std::string_view line) {
  if (LooksLikeSentence(word, line)) return "did you mean `msg \"" + std::string(line) + "\"`?";
  const std::string nearest = NearestStatementWord(word);
  return nearest.empty() ? std::string() : "did you mean \"" + nearest + "\"?";
}

// A capitalised word of letters opening a line of three or more words, none of them quoted.
bool WordSuggestion::LooksLikeSentence(std::string_view word, std::string_view line) {
  if (word.empty() || word[0] < 'A' || word[0] > 'Z' || !IsTextWord(word)) return false;
  if (line.find('"') != std::string_view::npos) return false;
  std::size_t words = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    if (end > at) ++words;
    at = end + 1;
  }
  return words >= kFewestSentenceWords;
}

std::string WordSuggestion::NearestStatementWord(std::string_view word) {
  std::string nearest;
  std::size_t best = kMostEdits + 1;
  for (const StatementShape& shape : StatementShapes::All()) {
    const std::size_t edits = EditDistance(word, shape.word);
    // Half a short word changed is another word, not a misspelling.
    if (edits < best && edits * 2 < std::string_view(shape.word).size()) {
      best = edits;
      nearest = shape.word;
    }
  }
  return nearest;
}

}  // namespace halcyra
