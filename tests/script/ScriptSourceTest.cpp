/*
 * Checks that a script reaches the engine the same way whatever form it was saved in: CR LF, LF or
 * mixed line ends, UTF-8 or UTF-16 with a byte order mark, or scrambled. Each form function
 * rewrites a CR LF Shift-JIS script. LoadAndWalk writes the result to the test folder, loads it
 * through CScript and records its text, every token with its line and the read list's voice
 * offsets, so that two loads can be compared as one Walk. The remaining tests check the notices
 * given on load for characters Shift-JIS cannot hold, for UTF-16 files and for a first line that
 * is not a marker.
 */
#include "script/ScriptSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/ShiftJis.h"
#include "resource/ScrambleKey.h"
#include "tests/support/DemoRun.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Searching again from at + to.size() keeps replaced text from being matched again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The forms a maker's editor saves a CR LF Shift-JIS script in.
std::string LineFeedsOnly(const std::string& text) { return Replaced(text, "\r\n", "\n"); }

std::string MixedLineEnds(const std::string& text) {
  // Every other line end loses its CR.
  std::string mixed;
  // dropReturn flips at each CR LF, and the CR is dropped when it turns false. So the first, third
  // and fifth line ends lose their CR: "a\r\nb\r\nc\r\n" becomes "a\nb\r\nc\n".
  bool dropReturn = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR followed by an LF counts; a lone CR is copied as it is.
    const bool lineEnd = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (lineEnd) dropReturn = !dropReturn;
    if (lineEnd && !dropReturn) continue;
    mixed += text[i];
  }
  return mixed;
}

std::string Utf8WithMark(const std::string& text) { return kByteOrderMark + ShiftJisToUtf8(text); }

std::string Utf8WithMarkAndLineFeeds(const std::string& text) {
  return Utf8WithMark(LineFeedsOnly(text));
}

// As editors save "Unicode": UTF-16 with its byte order mark, either byte order.
std::string Utf16WithMark(const std::string& text, bool littleEndian) {
  const std::string utf8 = ShiftJisToUtf8(text);
  // The byte order mark itself is written in the chosen order.
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  const auto append = [&](char32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += littleEndian ? low : high;
    out += littleEndian ? high : low;
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    // Sequence length from the lead byte: below 0x80 one byte, up to 0xDF two, up to 0xEF three,
    // else four.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Masks off the length bits, keeping 0x1F, 0x0F or 0x07 for two, three or four bytes.
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) code = code << 6 | (utf8[at + i] & 0x3F);
    at += static_cast<std::size_t>(length);
    // Code points past the basic plane become a surrogate pair. U+1F600 leaves 0xF600, giving
    // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (code >= 0x10000) {
      append(0xD800 + ((code - 0x10000) >> 10));
      append(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      append(code);
    }
  }
  return out;
}

std::string ScrambledWithLineFeeds(const std::string& text) {
  std::string scrambled = LineFeedsOnly(text);
  // The first byte is left out of scrambling and then set to X, the marker that makes the reader
  // unscramble.
  Scramble(reinterpret_cast<std::uint8_t*>(scrambled.data()) + 1, scrambled.size() - 1, 0);
  scrambled[0] = 'X';
  return scrambled;
}

// A named way of saving a script; the name appears in failure messages.
struct Form {
  const char* name;
  std::function<std::string(const std::string&)> write;
};

const std::vector<Form>& Forms() {
  static const std::vector<Form> forms = {
      {"CR LF", [](const std::string& text) { return text; }},
      {"LF", LineFeedsOnly},
      {"mixed", MixedLineEnds},
      {"UTF-8 with BOM", Utf8WithMark},
      {"UTF-8 with BOM and LF", Utf8WithMarkAndLineFeeds},
      {"scrambled LF", ScrambledWithLineFeeds},
      {"UTF-16 LE with BOM", [](const std::string& text) { return Utf16WithMark(text, true); }},
      {"UTF-16 BE with BOM", [](const std::string& text) { return Utf16WithMark(text, false); }},
  };
  return forms;
}

// What a statement handler sees of a loaded script: every token with the line it is on.
struct Walk {
  std::string text;
  std::vector<std::string> tokens;
  std::vector<int> lines;
  // Offsets the read list registered for the loaded path, in registration order.
  std::vector<int> voicePositions;
  bool operator==(const Walk&) const = default;
};

class ScriptSourceTest : public testing::ScriptFixture {
 protected:
  // The engine's test corpus: the demo's scripts, and scripts with labels, blocks, voices and
  // double-byte text.
  std::vector<std::string> Corpus() {
    // Hand-written scripts cover a jump, a label in mid-line, a condition block, voice statements,
    // double-byte text, blank and whitespace-only lines, a quoted token and a trailing comment.
    std::vector<std::string> corpus = {
        "N\r\nA=1\r\ngoto later\r\nA=2\r\nB=1 @later C=1\r\n[D=0]{\r\nD=1\r\ngoto back\r\n}\r\n"
        "E=1\r\n@back E+=10\r\n",
        "N\r\n; a comment\r\nvo a1\r\nvo_sel 3\r\n\x82\xa0\x82\xa2\x82\xa4\r\n\r\n\r\nvox\tb2\r\n",
        "N\r\n\"quoted token\" \x95\\ \r\n  \t\r\nF5=3 ;vo\r\n",
    };
    // The demo archive's .scr entries join the corpus after unscrambling, so each entry is the
    // plain original.
    testing::CopyDemoGame(folder_.Path());
    EXPECT_TRUE(engine_.scripts.Open("scr.dat", true, false));
    for (int i = 0; i < engine_.scripts.GetCount(); ++i) {
      const std::string name = engine_.scripts.GetName(i);
      if (!name.ends_with(".scr") || !engine_.scripts.Select(i)) continue;
      std::vector<char> bytes(engine_.scripts.GetSize());
      bytes.resize(engine_.scripts.Read(bytes.data(), bytes.size()));
      ScriptReader::Unscramble(bytes);
      corpus.emplace_back(bytes.begin(), bytes.end());
    }
    // Three scripts are written here, so at least four must come from the demo.
    EXPECT_GT(corpus.size(), 6u);
    return corpus;
  }

  Walk LoadAndWalk(const std::string& bytes) {
    folder_.Write("scr/form.scr", bytes);
    Walk walk;
    // A failed load yields an empty Walk, which never equals an expected walk with tokens.
    if (!script_.LoadScript(ScriptPath("form"), true)) return walk;
    walk.text = std::string(script_.Reader().Text());
    const std::string path = ScriptPath("form");
    // These offsets are compared too, so every form must make the read list register the same
    // positions.
    for (int n = 0; n < engine_.readList.RegisteredCount(path); ++n) {
      walk.voicePositions.push_back(engine_.readList.GetOffset(path, n));
    }
    char token[CScript::kTokenCapacity];
    // Reads until ReadParameter gives an empty token, at the end of the script.
    for (script_.ReadParameter(token, sizeof token); token[0] != '\0';
         script_.ReadParameter(token, sizeof token)) {
      walk.tokens.emplace_back(token);
      walk.lines.push_back(script_.Reader().LineNumber());
    }
    return walk;
  }
};

TEST_F(ScriptSourceTest, EveryCorpusScriptReadsTheSameInEveryForm) {
  for (const std::string& script : Corpus()) {
    // The script as written is the reference that each other form must equal.
    const Walk expected = LoadAndWalk(script);
    ASSERT_FALSE(expected.tokens.empty());
    for (const Form& form : Forms()) {
      EXPECT_TRUE(LoadAndWalk(form.write(script)) == expected)
          << form.name << " of:\n" << script.substr(0, 200);
    }
  }
}

TEST_F(ScriptSourceTest, ACommentInAnLfScriptEndsAtItsLine) {
  // The leading LF is the marker byte. The loop returns to @again until B is 3, so C is 4. A being
  // 1 shows that the comment ended at its LF and did not swallow the next line.
  ASSERT_TRUE(Load("\n; the opening\nA=1\n@again B+=1\n[B<3]{\ngoto again\n}\nC=A+B\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('A'), 1);
  EXPECT_EQ(Variable('B'), 3);
  EXPECT_EQ(Variable('C'), 4);
  EXPECT_TRUE(platform_.MessageBoxes().empty());
}

TEST_F(ScriptSourceTest, AUtf8ScriptRunsAsShiftJisAndNamesLinesWithUnheldCharacters) {
  // "N", "A=1", "; あい", "; 😀 and ★", "B=2": the emoji has no Shift-JIS form, the star has.
  folder_.Write("scr/utf8.scr", std::string(kByteOrderMark) +
                                    "N\nA=1\n; \xE3\x81\x82\xE3\x81\x84\n; \xF0\x9F\x98\x80 and "
                                    "\xE2\x98\x85\nB=2\n");
  ASSERT_TRUE(script_.LoadScript(ScriptPath("utf8"), true));
  // The byte order mark is gone, line ends are CR LF, the kana and the star are Shift-JIS bytes
  // and the emoji is '?'.
  EXPECT_EQ(script_.Reader().Text(), "N\r\nA=1\r\n; \x82\xa0\x82\xa2\r\n; ? and \x81\x9a\r\nB=2\r\n");
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Variable('A'), 1);
  EXPECT_EQ(Variable('B'), 2);
  ASSERT_EQ(platform_.Notices().size(), 1u);
  EXPECT_EQ(platform_.Notices()[0],
            "scr/utf8.scr line 4: Shift-JIS cannot hold \"\xF0\x9F\x98\x80\" (U+1F600, column 3), "
            "shown as '?'; declare Encoding=utf-8 in game.ini to keep it");
}

TEST_F(ScriptSourceTest, ALineOfKoreanNamesItsFirstEightCharactersAndCountsTheRest) {
  std::string korean;
  // Ten characters that Shift-JIS cannot hold, after "; ", so they fill columns 3 to 12.
  for (int k = 0; k < 10; ++k) korean += "\xED\x95\x9C";  // 한
  folder_.Write("scr/ko.scr", std::string(kByteOrderMark) + "N\n; " + korean + "\n");
  ASSERT_TRUE(script_.LoadScript(ScriptPath("ko"), true));
  ASSERT_EQ(platform_.Notices().size(), 1u);
  std::string named;
  // The notice names the first eight, in columns 3 to 10, and counts the last two as "2 more".
  for (int column = 3; column <= 10; ++column) {
    named += (column == 3 ? "" : ", ") + std::string("\"\xED\x95\x9C\" (U+D55C, column ") +
             std::to_string(column) + ")";
  }
  EXPECT_EQ(platform_.Notices()[0], "scr/ko.scr line 2: Shift-JIS cannot hold " + named +
                                        " and 2 more, shown as '?'; declare Encoding=utf-8 in "
                                        "game.ini to keep it");
}

TEST_F(ScriptSourceTest, AUtf16ScriptRunsAndIsToldToBeSavedAsUtf8) {
  for (const bool littleEndian : {true, false}) {
    // Counting from the notices already given, so each byte order must add exactly one.
    const std::size_t before = platform_.Notices().size();
    folder_.Write("scr/wide.scr", Utf16WithMark("N\r\nA=7\r\n", littleEndian));
    ASSERT_TRUE(script_.LoadScript(ScriptPath("wide"), true));
    EXPECT_TRUE(RunToEnd());
    EXPECT_EQ(Variable('A'), 7);
    ASSERT_EQ(platform_.Notices().size(), before + 1);
    EXPECT_EQ(platform_.Notices().back(),
              "scr/wide.scr line 1: the script is saved as UTF-16 (\"Unicode\"), which the game "
              "reads but most tools do not: save it as UTF-8 with a byte order mark");
  }
}

TEST_F(ScriptSourceTest, AFirstLineThatIsAStatementGetsOneWarningAndStillLosesItsFirstByte) {
  // With no marker line, the w of window is taken as the marker.
  folder_.Write("scr/first.scr", "window 1\nA=1\n");
  ASSERT_TRUE(script_.LoadScript(ScriptPath("first"), true));
  ASSERT_EQ(platform_.Notices().size(), 1u);
  EXPECT_EQ(platform_.Notices()[0],
            "scr/first.scr line 1: the first byte of a script is its marker and is never read, "
            "so \"window 1\" is read as \"indow 1\"; begin the script with a line holding only N");
  // The first token read is therefore "indow".
  char token[CScript::kParameterCapacity];
  script_.ReadParameter(token);
  EXPECT_STREQ(token, "indow");
  // An N followed only by an LF, a tab or blanks is a proper marker line and adds no notice.
  for (const char* lone : {"N\nA=1\n", "N\t\r\n", "N  \r\nA=1\r\n"}) {
    folder_.Write("scr/lone.scr", lone);
    ASSERT_TRUE(script_.LoadScript(ScriptPath("lone"), true)) << lone;
  }
  EXPECT_EQ(platform_.Notices().size(), 1u);
}

}  // namespace
}  // namespace halcyra
