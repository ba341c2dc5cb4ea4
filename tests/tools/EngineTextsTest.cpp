// The engine's own texts against its message catalogues, read from the source tree: every
// CatalogueKey the sources declare has its words in every carried language, no catalogue keeps a
// key the sources no longer have, and no other literal of the engine's folders holds Japanese
// (a text shown without passing the catalogue) beyond a short list of marks and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/EngineLanguage.h"
#include "platform/text/MessageCatalogue.h"
#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

constexpr const char* kEngineFolders[] = {"app",     "config", "graphics", "media",  "platform",
                                          "resource", "scenario", "script", "system", "updater"};

// Japanese the engine holds without showing it as words of its own: marks, the kinsoku
// characters, font names, the default hero name, language names and the PNG signature
// (which reads as a kanji in Shift-JIS). Everything else in Japanese is a catalogue key.
const std::set<std::string> kMarksAndNames = {
    "\xE3\x80\x80",                                   // full-width space
    "\xEF\xBC\x8F",                                   // ／ between keys in the keyboard help
    "\xEF\xBC\x8B",                                   // ＋ between keys
    "\xE2\x97\x8F\xE5\x90\x8D\xE2\x97\x8F",           // ●名● the given-name placeholder
    "\xE2\x96\xB2\xE6\xB0\x8F\xE2\x96\xB2",           // ▲氏▲ the family-name placeholder
    "\xE4\xB8\x80\xE4\xB9\x9F",                       // 一也 the default hero name
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",           // 日本語, named in its own words everywhere
    // The characters a line may not start with, and may not end with.
    "\xE3\x80\x8D\xEF\xBC\x89\xE3\x80\x95\xE3\x80\x89\xE3\x80\x91\xE3\x80\x81\xE3\x80\x82\xEF\xBC\x81\xEF\xBC\x9F",
    "\xE3\x80\x8C\xEF\xBC\x88\xE3\x80\x94\xE3\x80\x88\xE3\x80\x90",
    // Face names: ＭＳ ゴシック and the faces the font families know.
    "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
    "\xEF\xBC\xAD\xEF\xBC\xB3\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
    "\xEF\xBC\xAD\xEF\xBC\xB3\xE6\x98\x8E\xE6\x9C\x9D",
    "\xEF\xBC\xAD\xEF\xBC\xB3\xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF",
    "\xEF\xBC\xAD\xEF\xBC\xB3\xEF\xBC\xB0\xE6\x98\x8E\xE6\x9C\x9D",
    "\xE8\x87\xBCNG",                                 // "\x89PNG"
};

struct Literal {
  std::size_t offset = 0;
  std::string bytes;
};

class SourceLiterals {
 public:
  explicit SourceLiterals(const std::string& source) : code_(source) { Lex(); }

  // The literals inside CatalogueKey declarations (`CatalogueKey kName{...}` or `...[] = {...}`).
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& [begin, end] : KeySpans()) {
      for (const Literal& literal : literals_) {
        if (literal.offset > begin && literal.offset < end) keys.push_back(literal.bytes);
      }
    }
    return keys;
  }

  std::vector<std::string> OtherLiterals() const {
    const auto spans = KeySpans();
    std::vector<std::string> others;
    for (const Literal& literal : literals_) {
      const bool inKey = std::any_of(spans.begin(), spans.end(), [&](const auto& span) {
        return literal.offset > span.first && literal.offset < span.second;
      });
      if (!inKey) others.push_back(literal.bytes);
    }
    return others;
  }

 private:
  // Comments become blanks and literals' contents are taken out, keeping offsets.
  void Lex() {
    std::size_t i = 0;
    std::size_t lastLiteralEnd = std::string::npos;
    while (i < code_.size()) {
      if (code_.compare(i, 2, "//") == 0) {
        const std::size_t end = std::min(code_.find('\n', i), code_.size());
        Blank(i, end);
        i = end;
      } else if (code_.compare(i, 2, "/*") == 0) {
        const std::size_t end = std::min(code_.find("*/", i + 2) + 2, code_.size());
        Blank(i, end);
        i = end;
      } else if (code_[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(code_[i - 1])))) {
        std::size_t j = i + 1;
        while (j < code_.size() && code_[j] != '\'') j += code_[j] == '\\' ? 2 : 1;
        Blank(i + 1, j);
        i = j + 1;
      } else if (code_[i] == '"') {
        const bool raw = i > 0 && code_[i - 1] == 'R';
        std::string bytes;
        const std::size_t end = raw ? ReadRaw(i, bytes) : ReadQuoted(i, bytes);
        const bool joined = lastLiteralEnd != std::string::npos &&
                            code_.find_first_not_of(" \t\r\n", lastLiteralEnd) == i;
        if (joined) {
          literals_.back().bytes += bytes;
        } else {
          literals_.push_back({i, bytes});
        }
        Blank(i + 1, end - 1);
        lastLiteralEnd = end;
        i = end;
      } else {
        ++i;
      }
    }
  }

  std::size_t ReadQuoted(std::size_t open, std::string& bytes) const {
    std::size_t j = open + 1;
    while (j < code_.size() && code_[j] != '"') {
      if (code_[j] != '\\') {
        bytes += code_[j++];
        continue;
      }
      const char next = code_[j + 1];
      if (next == 'x') {
        std::size_t k = j + 2;
        while (k < code_.size() && std::isxdigit(static_cast<unsigned char>(code_[k]))) ++k;
        bytes += static_cast<char>(std::stoi(code_.substr(j + 2, k - j - 2), nullptr, 16));
        j = k;
      } else if (next >= '0' && next <= '7') {
        std::size_t k = j + 1;
        while (k < j + 4 && code_[k] >= '0' && code_[k] <= '7') ++k;
        bytes += static_cast<char>(std::stoi(code_.substr(j + 1, k - j - 1), nullptr, 8));
        j = k;
      } else {
        const std::map<char, char> escapes = {{'n', '\n'}, {'t', '\t'}, {'r', '\r'}};
        bytes += escapes.count(next) ? escapes.at(next) : next;
        j += 2;
      }
    }
    return j + 1;
  }

  std::size_t ReadRaw(std::size_t open, std::string& bytes) const {
    const std::size_t paren = code_.find('(', open);
    const std::string close = ")" + code_.substr(open + 1, paren - open - 1) + "\"";
    const std::size_t end = code_.find(close, paren);
    bytes = code_.substr(paren + 1, end - paren - 1);
    return end + close.size();
  }

  void Blank(std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end && k < code_.size(); ++k) {
      if (code_[k] != '\n') code_[k] = ' ';
    }
  }

  // From each declaration's opening brace to its matching closing one.
  std::vector<std::pair<std::size_t, std::size_t>> KeySpans() const {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    static const std::string kType = "CatalogueKey";
    for (std::size_t at = code_.find(kType); at != std::string::npos;
         at = code_.find(kType, at + kType.size())) {
      std::size_t i = code_.find_first_not_of(" \t\n", at + kType.size());
      if (i == std::string::npos || !(std::isalpha(static_cast<unsigned char>(code_[i])) || code_[i] == '_')) continue;
      while (i < code_.size() && (std::isalnum(static_cast<unsigned char>(code_[i])) || code_[i] == '_')) ++i;
      i = code_.find_first_not_of(" \t\n", i);
      if (code_.compare(i, 2, "[]") == 0) i = code_.find_first_not_of(" \t\n", i + 2);
      if (code_[i] == '=') i = code_.find_first_not_of(" \t\n", i + 1);
      if (code_[i] != '{') continue;
      int depth = 0;
      std::size_t j = i;
      for (; j < code_.size(); ++j) {
        if (code_[j] == '{') ++depth;
        if (code_[j] == '}' && --depth == 0) break;
      }
      spans.emplace_back(i, j);
    }
    return spans;
  }

  std::string code_;
  std::vector<Literal> literals_;
};

struct SourceTexts {
  std::map<std::string, std::string> keys;  // Shift-JIS key -> the first file declaring it
  std::map<std::string, std::string> japaneseOutsideKeys;  // UTF-8 text -> its file
};

// The code points of valid UTF-8; none when the bytes are not.
std::optional<std::vector<char32_t>> CodePoints(const std::string& bytes) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > bytes.size()) return std::nullopt;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = point << 6 | (next & 0x3F);
    }
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

// Sources hold their Japanese either as Shift-JIS escapes or as UTF-8.
std::string AsUtf8(const std::string& bytes) {
  return CodePoints(bytes) ? bytes : ShiftJisToUtf8(bytes);
}

// Kana, kanji, the CJK marks and the full-width forms; not the ellipsis, the multiplication sign
// or a byte order mark.
bool HoldsJapanese(const std::string& utf8) {
  const std::optional<std::vector<char32_t>> points = CodePoints(utf8);
  return points && std::any_of(points->begin(), points->end(), [](char32_t c) {
           return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
                  (c >= 0xFF00 && c <= 0xFFEF) || c == 0x25CF || c == 0x25B2;
         });
}

const SourceTexts& ReadSources() {
  static const SourceTexts texts = [] {
    SourceTexts read;
    const std::filesystem::path root(HALCYRA_SOURCE_DIR);
    for (const char* folder : kEngineFolders) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        const SourceLiterals literals(contents.str());
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        for (const std::string& key : literals.Keys()) read.keys.emplace(key, name);
        for (const std::string& other : literals.OtherLiterals()) {
          const std::string utf8 = AsUtf8(other);
          if (HoldsJapanese(utf8)) read.japaneseOutsideKeys.emplace(utf8, name);
        }
      }
    }
    return read;
  }();
  return texts;
}

// The scan itself, on a source that hides literals in comments, character literals and raw
// strings: only declared keys count as keys, and a Japanese text shown directly is found.
TEST(EngineTextsTest, TheScanTellsKeysFromOtherLiterals) {
  const SourceLiterals literals(
      "// CatalogueKey kComment{\"\xE7\xA2\xBA\"};\n"
      "constexpr CatalogueKey kQuit{\"\\x8am\"\n    \"\\x94\"\"F\"};  // \xE7\xA2\xBA\xE8\xAA\x8D\n"
      "constexpr CatalogueKey kLabels[] = {{\"\\x82\\xcd\\x82\\xa2\"}, {\"OK\"}};\n"
      "const char quote = '\"';\n"
      "void Show(CatalogueKey key);\n"
      "box.text = \"\xE7\xA2\xBA\xE8\xAA\x8D\";\n"
      "const char* raw = R\"(CatalogueKey kRaw{\"x\"})\";\n");
  EXPECT_EQ(literals.Keys(), (std::vector<std::string>{"\x8am\x94""F", "\x82\xcd\x82\xa2", "OK"}));
  const std::vector<std::string> others = literals.OtherLiterals();
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[0], "\xE7\xA2\xBA\xE8\xAA\x8D");
  EXPECT_TRUE(HoldsJapanese(AsUtf8(others[0])));
  EXPECT_EQ(others[1], "CatalogueKey kRaw{\"x\"}");
}

TEST(EngineTextsTest, EveryKeyHasItsWordsInEveryLanguageAndNoCatalogueKeepsALostKey) {
  const SourceTexts& sources = ReadSources();
  // The scan itself finds the texts: the quit question and a script error among them.
  ASSERT_GT(sources.keys.size(), 300u);
  EXPECT_EQ(sources.keys.count("\x96{\x93\x96\x82\xc9\x8fI\x97\xb9\x82\xb5\x82\xc4\x82\xe0\x82\xe6"
                               "\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81H"),
            1u);
  const std::vector<std::string> languages = EngineLanguage::Known();
  ASSERT_GE(languages.size(), 2u);
  for (const std::string& language : languages) {
    if (language == EngineLanguage::kOriginal) continue;
    const MessageCatalogue* catalogue = EngineLanguage::CatalogueOf(language);
    ASSERT_NE(catalogue, nullptr) << language;
    for (const auto& [key, file] : sources.keys) {
      EXPECT_NE(catalogue->Find(key), nullptr)
          << language << ".po lacks \"" << ShiftJisToUtf8(key) << "\" of " << file;
    }
    EXPECT_EQ(catalogue->Size(), sources.keys.size())
        << language << ".po holds keys the sources no longer declare";
    EXPECT_EQ(catalogue->Unwritable(), 0u) << language << ": a translation Shift-JIS cannot hold";
  }
}

TEST(EngineTextsTest, NoJapaneseLiteralOutsideTheCataloguesBeyondMarksAndNames) {
  for (const auto& [text, file] : ReadSources().japaneseOutsideKeys) {
    EXPECT_TRUE(kMarksAndNames.count(text) != 0)
        << file << " shows \"" << text << "\" without a CatalogueKey";
  }
}

}  // namespace
}  // namespace halcyra
