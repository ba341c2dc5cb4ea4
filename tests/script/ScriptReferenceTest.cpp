// The script reference in docs/ against the engine: every statement word the dispatcher knows
// has an entry, every word has an argument shape, and every example reads as a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"
#include "script/CScript.h"
#include "script/ScriptLint.h"
#include "script/StatementShapes.h"

namespace halcyra {
namespace {

const std::filesystem::path kReference =
    std::filesystem::path(HALCYRA_SOURCE_DIR) / "docs" / "script-reference.md";

std::string Reference() {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(kReference.string(), text)) << kReference;
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The words in backquotes on the reference's third-level headings.
std::set<std::string> HeadingWords(const std::string& text) {
  std::set<std::string> words;
  for (const std::string& line : Lines(text)) {
    if (line.rfind("### ", 0) != 0) continue;
    for (std::size_t open = line.find('`'); open != std::string::npos;) {
      const std::size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      words.insert(line.substr(open + 1, close - open - 1));
      open = line.find('`', close + 1);
    }
  }
  return words;
}

// The reference's script examples, each as a script file: the marker line, CR LF lines and
// Shift-JIS text, as a game keeps them.
std::vector<std::string> Examples(const std::string& text) {
  std::vector<std::string> examples;
  std::string current;
  bool inside = false;
  for (const std::string& line : Lines(text)) {
    if (!inside && line == "```scr") {
      inside = true;
      current.clear();
    } else if (inside && line == "```") {
      inside = false;
      // A whole script file shows its marker line; a fragment gets one.
      if (current.rfind("N\r\n", 0) != 0) current = "N\r\n" + current;
      examples.push_back(Utf8ToShiftJis(current));
    } else if (inside) {
      current += line + "\r\n";
    }
  }
  return examples;
}

TEST(ScriptReferenceTest, EveryStatementWordHasAnEntry) {
  const std::set<std::string> documented = HeadingWords(Reference());
  const std::vector<std::string_view> words = CScript::StatementWords();
  for (const std::string_view word : words) {
    EXPECT_EQ(documented.count(std::string(word)), 1u) << word << " has no heading";
  }
  // And no entry describes a word the engine does not know.
  for (const std::string& word : documented) {
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
  }
}

TEST(ScriptReferenceTest, EveryStatementWordHasAnArgumentShape) {
  std::vector<std::string_view> shaped;
  for (const StatementShape& shape : StatementShapes::All()) shaped.emplace_back(shape.word);
  EXPECT_EQ(shaped, CScript::StatementWords());
}

TEST(ScriptReferenceTest, EveryExampleReadsAsAScript) {
  const std::vector<std::string> examples = Examples(Reference());
  EXPECT_GT(examples.size(), 70u);
  for (const std::string& example : examples) {
    ScriptLint lint([](ScriptLint::FileKind, std::string_view) { return true; });
    lint.CollectDefines(example);
    for (const LintFinding& finding : lint.Check(example, false)) {
      ADD_FAILURE() << "line " << finding.line << ": " << ShiftJisToUtf8(finding.message)
                    << "\n" << ShiftJisToUtf8(example);
    }
  }
}

}  // namespace
}  // namespace halcyra
