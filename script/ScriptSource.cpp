#include "script/ScriptSource.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "platform/text/EncodingCheck.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShiftJisCharacter.h"
#include "script/ScriptReader.h"

namespace halcyra {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kScrambledMarker = 'X';

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}
constexpr char kPlainMarker = 'N';
// Diff tools, archivers and most editors' defaults take UTF-8; the game reads either.
constexpr char kSavedAsUtf16[] =
    "the script is saved as UTF-16 (\"Unicode\"), which the game reads but most tools do not: "
    "save it as UTF-8 with a byte order mark";
constexpr std::size_t kNamedPerLine = 8;  // a line of Korean text would otherwise fill a screen

std::string Named(const UnheldCharacter& character) {
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(character.utf8[0]));
  const std::string column = "column " + std::to_string(character.column);
  if (!character.codePoint) return std::string("the byte ") + byte + " (" + column + ", not UTF-8)";
  return "\"" + character.utf8 + "\" (" + CodePointName(*character.codePoint) + ", " + column + ")";
}

// Names what a line loses, so that a maker finds each character without counting the '?'s.
std::string UnheldNote(const std::vector<UnheldCharacter>& unheld) {
  std::string named;
  for (std::size_t k = 0; k < unheld.size() && k < kNamedPerLine; ++k) {
    named += (k == 0 ? "" : ", ") + Named(unheld[k]);
  }
  if (unheld.size() > kNamedPerLine) {
    named += " and " + std::to_string(unheld.size() - kNamedPerLine) + " more";
  }
  const bool characterLost = std::any_of(unheld.begin(), unheld.end(),
                                         [](const UnheldCharacter& c) { return c.codePoint; });
  return "Shift-JIS cannot hold " + named + ", shown as '?'" +
         (characterLost ? "; declare Encoding=utf-8 in game.ini to keep it" : "");
}

}  // namespace

std::vector<std::string> ScriptSource::ToReaderForm(std::vector<char>& bytes) {
  std::vector<std::string> lines;
  for (const Note& note : Convert(bytes)) {
    lines.push_back("line " + std::to_string(note.line) + ": " + note.text);
  }
  return lines;
}

bool ScriptSource::HasByteOrderMark(std::string_view bytes) {
  return bytes.starts_with(kByteOrderMark) || IsUtf16(bytes);
}

bool ScriptSource::IsUtf16(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// To UTF-8 after its byte order mark, so that the UTF-8 conversion notes each character
// Shift-JIS cannot hold at its line. A lone surrogate or a last odd byte becomes U+FFFD.
bool ScriptSource::ConvertFromUtf16(std::vector<char>& bytes) {
  const std::string_view text(bytes.data(), bytes.size());
  if (!IsUtf16(text)) return false;
  const bool littleEndian = text[0] == '\xFF';
  const auto unit = [&](std::size_t at) {
    const auto low = static_cast<unsigned char>(text[at + (littleEndian ? 0 : 1)]);
    const auto high = static_cast<unsigned char>(text[at + (littleEndian ? 1 : 0)]);
    return static_cast<char32_t>(high << 8 | low);
  };
  std::string converted(kByteOrderMark);
  for (std::size_t at = 2; at < text.size(); at += 2) {
    char32_t code = at + 1 < text.size() ? unit(at) : 0xFFFD;
    if (code >= 0xD800 && code < 0xDC00 && at + 3 < text.size() && unit(at + 2) >= 0xDC00 &&
        unit(at + 2) < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
      at += 2;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    AppendUtf8(converted, code);
  }
  bytes.assign(converted.begin(), converted.end());
  return true;
}

std::vector<ScriptSource::Note> ScriptSource::Convert(std::vector<char>& bytes) {
  std::vector<Note> notes;
  if (!bytes.empty() && bytes[0] == kScrambledMarker) {
    ScriptReader::Unscramble(bytes);
  } else {
    if (ConvertFromUtf16(bytes)) notes.push_back({1, kSavedAsUtf16});
    ConvertFromUtf8(bytes, notes);
  }
  AddCarriageReturns(bytes);
  CheckFirstLine(bytes, notes);
  return notes;
}

// Line by line, so that a character Shift-JIS cannot hold is reported with the line it is on.
void ScriptSource::ConvertFromUtf8(std::vector<char>& bytes, std::vector<Note>& notes) {
  const std::string_view text(bytes.data(), bytes.size());
  if (!HasByteOrderMark(text)) return;
  std::string converted;
  converted.reserve(text.size());
  int line = 1;
  for (std::size_t start = kByteOrderMark.size(); start < text.size(); ++line) {
    const std::size_t lineBreak = text.find('\n', start);
    const std::size_t end = lineBreak == std::string_view::npos ? text.size() : lineBreak + 1;
    const std::string_view lineText = text.substr(start, end - start);
    std::size_t replaced = 0;
    converted += Utf8ToShiftJis(lineText, replaced);
    if (replaced > 0) notes.push_back({line, UnheldNote(CharactersShiftJisLacks(lineText))});
    start = end;
  }
  bytes.assign(converted.begin(), converted.end());
  if (!bytes.empty() && bytes[0] == kScrambledMarker) bytes[0] = kPlainMarker;
}

// No Shift-JIS second byte is a CR or an LF, so every LF byte is a line end.
void ScriptSource::AddCarriageReturns(std::vector<char>& bytes) {
  std::size_t bare = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ++bare;
  }
  if (bare == 0) return;
  std::vector<char> withReturns;
  withReturns.reserve(bytes.size() + bare);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) withReturns.push_back('\r');
    withReturns.push_back(bytes[i]);
  }
  bytes = std::move(withReturns);
}

// The first byte is the marker whatever it is, so a script that starts with a statement loses
// that statement's first letter ("window" runs as "indow").
void ScriptSource::CheckFirstLine(const std::vector<char>& bytes, std::vector<Note>& notes) {
  const auto lineEnd = std::find_if(bytes.begin(), bytes.end(),
                                    [](char byte) { return byte == '\r' || byte == '\n'; });
  const std::string firstLine(bytes.begin(), lineEnd);
  if (firstLine.size() < 2 ||
      firstLine.find_first_not_of(" \t", 1) == std::string::npos) {
    return;
  }
  notes.push_back({1, "the first byte of a script is its marker and is never read, so \"" +
                         ShiftJisToUtf8(firstLine) + "\" is read as \"" +
                         ShiftJisToUtf8(firstLine.substr(1)) +
                         "\"; begin the script with a line holding only N"});
}

}  // namespace halcyra
