#include "script/VoiceNumbers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/text/TextHash.h"
#include "script/Expression.h"
#include "script/ScriptLines.h"
#include "script/ScriptReader.h"

namespace halcyra {
namespace {

constexpr int kMaxMessageNumbers = 4096;

bool BlankBefore(std::string_view text, std::size_t p) {
  if (p == 1) return true;
  const char before = text[p - 1];
  return before == ' ' || before == '\t' || before == '\r' || before == '\n';
}

bool IsVoiceWord(std::string_view text, std::size_t p) {
  const std::string_view rest = text.substr(p);
  for (const std::string_view word : {"vo ", "vo\t", "vox ", "vox\t"}) {
    if (rest.starts_with(word)) return BlankBefore(text, p);
  }
  return false;
}

bool IsLead(char c) { return ScriptReader::IsLeadByte(static_cast<unsigned char>(c)); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

struct LineWords {
  std::size_t first = 0;  // where the first word starts; the line's end for a blank line
  std::size_t last = 0;   // where the last word starts
  std::size_t end = 0;    // the line break (or the end of the text)
};

// The words of the line that starts at p; a double-byte character never ends a word.
LineWords WordsOfLine(std::string_view text, std::size_t p) {
  LineWords line;
  while (p < text.size() && IsBlank(text[p])) ++p;
  line.first = line.last = p;
  bool inWord = false;
  while (p < text.size() && !IsLineEnd(text[p])) {
    if (IsBlank(text[p])) {
      inWord = false;
      ++p;
      continue;
    }
    if (!inWord) line.last = p;
    inWord = true;
    p += IsLead(text[p]) ? 2 : 1;
  }
  line.end = std::min(p, text.size());
  return line;
}

bool StartsMessage(std::string_view text, std::size_t p) {
  const std::string_view rest = text.substr(p);
  return text[p] == '$' || IsLead(text[p]) || rest.starts_with("msg ") ||
         rest.starts_with("msg\t");
}

// Whether the word at start (up to the line's end) is one of words.
bool WordIs(std::string_view text, std::size_t start, const LineWords& line,
            std::span<const std::string_view> words) {
  const std::string_view rest = text.substr(start, line.end - start);
  for (const std::string_view word : words) {
    if (rest.starts_with(word) && (rest.size() == word.size() || IsBlank(rest[word.size()]))) {
      return true;
    }
  }
  return false;
}

constexpr std::string_view kVoiceWords[] = {"vo", "vox", "vol", "vor", "vo_sel"};
constexpr std::string_view kWaitWords[] = {"key", "ret", "ret_noskip", "select", "select2"};

// Positions of the lines that need a number of their own, in text order: the first message line
// after a wait (`key`, `ret`, `ret_noskip`, a choice) when no voice statement came since, which
// gives the line its number. A line that begins with a double-byte character right after a
// message that ran to its line's end (blank lines between do not count) is joined to that message
// when it is shown, so it is no message of its own.
std::vector<int> UnvoicedLinePositions(std::string_view text) {
  std::vector<int> positions;
  bool continues = false;
  bool numbered = false;
  for (std::size_t p = 1; p < text.size();) {
    const LineWords line = WordsOfLine(text, p);
    p = line.end + 1;
    if (line.first >= line.end) continue;
    if (!StartsMessage(text, line.first)) {
      continues = false;
      if (WordIs(text, line.first, line, kVoiceWords)) numbered = true;
      if (WordIs(text, line.first, line, kWaitWords)) numbered = false;
      continue;
    }
    const bool continuation = continues && IsLead(text[line.first]);
    if (!continuation && !numbered) positions.push_back(static_cast<int>(line.first));
    // A wait written after the text on its line ends the line's number too.
    numbered = !WordIs(text, line.last, line, kWaitWords);
    continues = IsLead(text[line.last]) || text[line.last] == '$' || text[line.first] == 'm';
  }
  return positions;
}

// A key told apart by a number; never 0.
std::uint64_t MixedKey(std::uint64_t key, std::uint32_t number) {
  if (number == 0) return key;
  const char bytes[4] = {static_cast<char>(number), static_cast<char>(number >> 8),
                         static_cast<char>(number >> 16), static_cast<char>(number >> 24)};
  const std::uint64_t mixed = TextHash(std::string_view(bytes, sizeof bytes), key);
  return mixed == 0 ? 1 : mixed;
}

}  // namespace

void ForEachReadNumber(std::string_view text,
                       const std::function<bool(int number, int position)>& visit) {
  std::vector<std::pair<int, int>> numbers;  // position, number
  ForEachVoiceNumber(text, [&](int number, int position) {
    numbers.emplace_back(position, number);
    return true;
  });
  int next = static_cast<int>(numbers.size());
  for (const int position : UnvoicedLinePositions(text)) {
    if (next >= kMaxMessageNumbers) break;
    numbers.emplace_back(position, next++);
  }
  std::stable_sort(numbers.begin(), numbers.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [position, number] : numbers) {
    if (!visit(number, position)) return;
  }
}

void ForEachReadLine(std::string_view text, const ScriptLines& lines,
                     const std::function<bool(int number, int position, std::uint64_t key)>& visit) {
  std::unordered_map<std::uint64_t, std::uint32_t> seen;
  int lastLine = -1;
  std::uint32_t onLine = 0;
  ForEachReadNumber(text, [&](int number, int position) {
    const int line = lines.LineNumberAt(position);
    onLine = line == lastLine ? onLine + 1 : 0;
    lastLine = line;
    std::uint64_t key = lines.LineKey(position);
    if (key != 0) {
      key = MixedKey(key, onLine);
      key = MixedKey(key, seen[key]++);
    }
    return visit(number, position, key);
  });
}

void ForEachVoiceNumber(std::string_view text,
                        const std::function<bool(int number, int position)>& visit) {
  const std::size_t size = text.size();
  int number = 0;
  // Byte 0 is the marker, not text: the first line starts right after it.
  std::size_t p = 1;
  while (p < size) {
    const char c = text[p];
    if (ScriptReader::IsLeadByte(static_cast<unsigned char>(c))) {
      p += 2;
    } else if (c == ';') {
      while (p < size && text[p] != '\n') ++p;
    } else if (text.substr(p).starts_with("vo_sel ")) {
      if (!visit(number++, static_cast<int>(p))) return;
      p += 7;
      const std::int32_t choices = LeadingNumber(text.substr(p));
      for (std::int32_t k = 0; k < choices && number < kMaxMessageNumbers; ++k) {
        if (!visit(number++, static_cast<int>(p))) return;
      }
      p += 1;
    } else if (IsVoiceWord(text, p)) {
      if (!visit(number++, static_cast<int>(p))) return;
      p += 3;
    } else {
      p += 1;
    }
  }
}

}  // namespace halcyra
