/*
 * Reads a text table and splits it into lines and words. ReadTableText takes the loose file or
 * else the archive member. ForEachTableLine hands each trimmed line with its number to a visitor,
 * and TableWords splits a line into blank-separated words up to a comment. ReadTableNumber checks
 * a word as a bounded decimal.
 */
#include "resource/TableText.h"

#include <algorithm>
#include <charconv>

#include "resource/CArcFile.h"
#include "resource/CFile.h"

namespace halcyra {
namespace {

constexpr char kBlanks[] = " \t";

std::string_view TrimLineEnd(std::string_view line) {
  // Splitting is on '\n' alone, so a "\r\n" ending leaves a '\r' that is stripped here with the
  // trailing blanks.
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  return line;
}

}  // namespace

bool ReadTableText(CArcFile& archive, std::string_view path, std::string& text) {
  text.clear();
  CFile file;
  if (file.Open(path, FileAccess::kRead)) {
    text.resize(file.GetSize());
    // A short read shrinks text to the bytes actually read and still reports success.
    text.resize(file.Read(text.data(), text.size()));
    return true;
  }
  if (!archive.Find(path)) return false;
  text.resize(archive.GetSize());
  text.resize(archive.Read(text.data(), text.size()));
  return true;
}

void ForEachTableLine(std::string_view text, const std::function<bool(int number, std::string_view line)>& visit) {
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // A last line without '\n' gives npos from find, clamped to the text's end.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = TrimLineEnd(text.substr(at, end - at));
    // Text ending in '\n' yields no extra empty line, because the loop stops once at reaches the
    // size.
    at = end + 1;
    if (!visit(++number, line)) return;
  }
}

std::vector<std::string_view> TableWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = line.find_first_not_of(kBlanks);
  // A ';' ends the words only at the start of a word; inside one, as in "a;b", it stays part of
  // the word.
  while (at != std::string_view::npos && line[at] != ';') {
    const std::size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
    words.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

bool ReadTableNumber(std::string_view word, int low, int high, int& value) {
  // The result is accepted only if from_chars consumed the whole word and the value lies in
  // low..high.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size() && value >= low && value <= high;
}

}  // namespace halcyra
