/*
 * Checks the font named in the game's settings against what the scripts show. CollectShown splits
 * each script into lines, CollectLine picks out the characters that can be drawn, and
 * ShownCharacters keeps each once, in first-met order, with its first label and line.
 * CheckFontGlyphs prints one line for each character that GlyphsMissingFrom reports missing.
 */
#include "tools/halcyra-tool/FontGlyphCheck.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/GameFontSettings.h"
#include "config/GameIdentity.h"
#include "platform/text/FontCoverage.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShiftJisCharacter.h"
#include "script/ScriptLint.h"
#include "tools/halcyra-tool/GameFiles.h"

namespace halcyra {
namespace {

// Where a character is shown first: a script's label and line.
struct FirstShown {
  // A single-byte character is its byte alone; a two-byte one is the lead byte times 256 plus the
  // trail byte, so 0x82 then 0xA0 gives 0x82A0.
  std::uint16_t code = 0;  // Shift-JIS
  std::string label;
  int line = 0;
};

struct ShownCharacters {
  std::vector<char32_t> order;  // as first met
  std::map<char32_t, FirstShown> where;

  void Add(std::uint16_t code, const std::string& label, int line) {
    const std::optional<char32_t> codePoint = ShiftJisCodePoint(code);
    // Codes with no code point are dropped, and keying by code point keeps one entry where two
    // codes map to the same character.
    if (!codePoint || where.contains(*codePoint)) return;
    order.push_back(*codePoint);
    where[*codePoint] = FirstShown{code, label, line};
  }
};

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsHalfWidthKana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

// The characters a line can show: every Japanese character outside its comment, and the ASCII
// ones of a message line and of quoted words (msg "Hello", a choice's text). Statement words and
// file names are ASCII outside quotes and are never drawn.
void CollectLine(std::string_view line, const std::string& label, int number,
                 ShownCharacters& shown) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return;
  const auto first = static_cast<unsigned char>(line[i]);
  const bool message = first == '$' || IsLeadByte(first);
  bool quoted = false;
  for (; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    // A lead byte that ends the line has no trail byte and matches no branch below, so it is
    // dropped.
    if (IsLeadByte(byte) && i + 1 < line.size()) {
      shown.Add(static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(line[i + 1])),
                label, number);
      // Skips the trail byte so that it is never counted again as an ASCII or half-width
      // character.
      ++i;
    } else if (byte == '"') {
      quoted = !quoted;
    } else if (byte == ';' && !quoted) {
      // A semicolon outside quotes ends the shown part of the line; inside quotes, as in msg
      // "a;b", it is text and is collected.
      return;
    } else if (IsHalfWidthKana(byte) || (byte > ' ' && byte < 0x7F && byte != '$' &&
                                         (message || quoted))) {
      shown.Add(byte, label, number);
    }
  }
}

ShownCharacters CollectShown(GameFiles& files) {
  ShownCharacters shown;
  for (const GameFiles::Source& script : files.Scripts()) {
    const std::string text = ScriptLint::PlainText(script.bytes);
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      CollectLine(line, script.label, ++number, shown);
      // Lines are numbered from 1, and a final newline ends the loop without an extra empty line.
      start = end + 1;
    }
  }
  return shown;
}

}  // namespace

int CheckFontGlyphs(GameFiles& files) {
  GameFiles::Source ini;
  GameFontSettings settings;
  // A game without the settings file, or one that names no font, has no font problems.
  if (!files.ReadData(GameIdentity::kFileName, ini)) return 0;
  settings.ReadIni(ini.bytes);
  const std::string& font = settings.FontFile();
  if (font.empty()) return 0;
  const ShownCharacters shown = CollectShown(files);
  const std::optional<std::vector<char32_t>> missing = GlyphsMissingFrom(font, shown.order);
  // An unreadable font counts as one problem, whatever the scripts show.
  if (!missing) {
    std::printf("%s: the font %s cannot be read as a font file\n", ini.label.c_str(), font.c_str());
    return 1;
  }
  for (const char32_t codePoint : *missing) {
    const FirstShown& first = shown.where.at(codePoint);
    std::printf("%s: the font %s has no glyph for %s (%s), shown first at %s:%d\n",
                ini.label.c_str(), font.c_str(), CodePointName(codePoint).c_str(),
                ShiftJisToUtf8(ShiftJisCharacter(first.code)).c_str(), first.label.c_str(), first.line);
  }
  return static_cast<int>(missing->size());
}

}  // namespace halcyra
