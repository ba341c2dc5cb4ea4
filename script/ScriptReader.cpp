/*
 * Holds a script's bytes and a cursor into them. SetText unscrambles and stores the bytes, the
 * skip and read methods move the cursor or copy from it, and errors go to the sink given at
 * construction. Offsets are ints checked against size_, so the text needs no terminating zero.
 */
#include "script/ScriptReader.h"

#include <algorithm>
#include <cstring>

#include "resource/ScrambleKey.h"
#include "script/ScriptTexts.h"

namespace halcyra {

void ScriptReader::SetText(std::vector<char> text) {
  // Read before the vector is moved from; unscrambling keeps the size.
  size_ = static_cast<int>(text.size());
  Unscramble(text);
  text_ = std::move(text);
  position_ = 1;
  lineNumber_ = 1;
  lineLength_ = 0;
  lineText_[0] = '\0';
}

void ScriptReader::Unscramble(std::vector<char>& text) {
  if (text.empty() || text[0] != 'X') return;
  // Byte 0 is left out so that the marker can be rewritten; once it is 'N', a second call returns
  // at once.
  Scramble(reinterpret_cast<std::uint8_t*>(text.data()) + 1, text.size() - 1, 0);
  text[0] = 'N';
}

void ScriptReader::Clear() {
  text_.clear();
  size_ = 0;
  position_ = 1;
  lineNumber_ = 1;
  lineLength_ = 0;
  lineText_[0] = '\0';
}

char ScriptReader::SkipLineBreaks() {
  while (position_ < size_) {
    const char byte = text_[static_cast<std::size_t>(position_)];
    if (byte == '\r') {
      ++position_;
    } else if (byte == '\n') {
      ++position_;
      ++lineNumber_;
      lineLength_ = 0;
    } else {
      return byte;
    }
  }
  return '\0';
}

void ScriptReader::SkipToLineEnd() {
  while (position_ < size_ && text_[static_cast<std::size_t>(position_)] != '\r') ++position_;
}

void ScriptReader::ReadToken(char* buffer, std::size_t capacity) {
  // Blanks and line breaks may alternate, so the loop repeats until SkipLineBreaks stops on
  // something else; at the end it returns zero and the loop ends.
  for (;;) {
    const char byte = SkipLineBreaks();
    if (byte != ' ' && byte != '\t') break;
    ++position_;
  }
  const bool quoted = position_ < size_ && text_[static_cast<std::size_t>(position_)] == '"';
  if (quoted) ++position_;
  std::size_t length = 0;
  const char* start = text_.data() + (position_ < size_ ? position_ : 0);
  const std::size_t available = position_ < size_ ? static_cast<std::size_t>(size_ - position_) : 0;
  while (length < capacity && length < available) {
    const char byte = start[length];
    if (quoted ? byte == '"' : (byte == '\0' || byte == '\t' || byte == '\r' || byte == ' ')) break;
    buffer[length++] = byte;
  }
  // Example: with capacity 4, the word abcdef fills all 4 bytes, so the error is reported and the
  // token is kept as abc.
  if (length == capacity) {
    errors_.ScriptError(Tr(script_texts::kTokenTooLong), "");
    length = capacity - 1;
  }
  buffer[length] = '\0';
  // The caller adds the token's length; the closing quote is passed here.
  if (quoted) ++position_;
}

// A line past the capacity keeps its first whole characters, so that a two-byte character is
// never cut in half in the error box.
bool ScriptReader::ReadLineText() {
  const auto start = static_cast<std::size_t>(position_);
  std::size_t length = 0;
  while (start + length < static_cast<std::size_t>(size_)) {
    const char byte = text_[start + length];
    if (byte == '\r' || byte == '\n') break;
    ++length;
  }
  std::size_t kept = 0;
  while (kept < length) {
    const std::size_t step = IsLeadByte(static_cast<unsigned char>(text_[start + kept])) ? 2 : 1;
    // Example: in a 1500-byte line, a lead byte at 1022 would need 1024 bytes, more than 1023, so
    // 1022 bytes are kept; a lead byte that ends the line is dropped too.
    if (kept + step > std::min(length, kLineTextCapacity - 1)) break;
    kept += step;
  }
  std::copy_n(text_.data() + start, kept, lineText_);
  lineText_[kept] = '\0';
  if (length < kLineTextCapacity) return true;
  errors_.ScriptError(Tr(script_texts::kLineTooLong), "");
  return false;
}

}  // namespace halcyra
