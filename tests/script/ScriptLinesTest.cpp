/*
 * Checks ScriptLines, which indexes a script's text so that a saved position can be named by a
 * LineIdentity and found again after the script is edited. Each test builds scripts from line
 * lists with the helpers below. It takes an identity from the old text with Identify, then asks a
 * fresh ScriptLines built on the edited text to Relocate it, expecting the same line, the moved
 * line or the start of its scene. Every test calls Build before Identify, IsOfThisScript, Relocate
 * or ForEachReadLine. The last tests check the read-mark keys that ForEachReadLine hands out for
 * numbered lines.
 */
#include "script/ScriptLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "script/VoiceNumbers.h"

namespace halcyra {
namespace {

// Kept lowercase here, while the patch test builds the new script under a differently cased path
// and still expects IsOfThisScript to accept the old identity.
constexpr char kPath[] = "scr\\day1.scr";

// A script as the reader holds it: the marker byte, then CR LF lines.
std::string Script(const std::vector<std::string>& lines) {
  // The marker byte is never read as a statement, so the first real line starts at position 3:
  // Script({"a"}) gives "N\r\na\r\n".
  std::string text = "N";
  for (const std::string& line : lines) text += "\r\n" + line;
  return text + "\r\n";
}

// The indices matter, because the cases below edit by index: 8 to 10 is the second Ayla page, 11
// is @harbour, 13 is vo ayl0002 and 17 is the gulls line.
const std::vector<std::string> kBase = {
    "; the first day",
    "window 0 0 400 800 200 64 72 28 4 _Window 20 8",
    "@morning",
    "bg1_fi meadow",
    "vo ayl0001",
    "msg2 Ayla",
    "msg \"Good morning.\"",
    "ret",
    "msg2 Ayla",
    "msg \"The sea is calm today.\"",
    "ret",
    "@harbour",
    "bg1_fi harbour",
    "vo ayl0002",
    "msg2 Ayla",
    "msg \"Look at the boats.\"",
    "ret",
    "msg \"Gulls cry over the water.\"",
    "ret",
    "title",
};

// The text of the line that starts at position, without its line break.
std::string LineAt(const std::string& text, int position) {
  // When no CR follows, find returns npos and substr takes the rest of the text.
  const std::size_t end = text.find('\r', static_cast<std::size_t>(position));
  return text.substr(static_cast<std::size_t>(position), end - static_cast<std::size_t>(position));
}

// Returns the start of the occurrence-th whole line equal to line, counting from 0, or -1 if there
// are fewer. Matching "\n" + line + "\r" keeps a line from matching inside a longer one and passes
// over the marker line.
int PositionOf(const std::string& text, const std::string& line, int occurrence = 0) {
  std::size_t at = 0;
  for (int n = 0; n <= occurrence; ++n) {
    // Later searches start one past the previous match, so the same line is not counted twice.
    at = text.find("\n" + line + "\r", n == 0 ? 0 : at + 1);
    if (at == std::string::npos) return -1;
  }
  // The +1 steps past the LF to the line's first byte.
  return static_cast<int>(at) + 1;
}

// Takes the vector by value so kBase is left as it is; removes count lines starting at index
// first.
std::vector<std::string> Without(std::vector<std::string> lines, std::size_t first, std::size_t count) {
  lines.erase(lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(first + count));
  return lines;
}

// Inserts added before index at; With(kBase, 3, ...) puts the new lines between @morning and its
// background.
std::vector<std::string> With(std::vector<std::string> lines, std::size_t at,
                              const std::vector<std::string>& added) {
  lines.insert(lines.begin() + static_cast<long>(at), added.begin(), added.end());
  return lines;
}

std::vector<std::string> Replaced(std::vector<std::string> lines, std::size_t at, const std::string& line) {
  lines[at] = line;
  return lines;
}

using Found = ScriptLines::Found;

// One resume scenario: the saved line is looked up by text and occurrence in the old script, and
// the expected line is looked up the same way in the patched one.
struct PatchCase {
  const char* name;
  std::string savedLine;  // the line whose start was saved (first occurrence)
  int savedOccurrence;
  std::vector<std::string> patched;
  Found found;
  std::string resumedLine;  // the line play goes on at in the patched script
  int resumedOccurrence = 0;
};

class ScriptLinesPatchTest : public ::testing::TestWithParam<PatchCase> {};

TEST_P(ScriptLinesPatchTest, AResumePointFindsItsLineOrItsSceneStart) {
  const PatchCase& patch = GetParam();
  const std::string before = Script(kBase);
  ScriptLines oldLines;
  oldLines.Build(kPath, before);
  // A wrong savedLine gives -1, which this guard stops before Identify is called.
  const int saved = PositionOf(before, patch.savedLine, patch.savedOccurrence);
  ASSERT_GT(saved, 0);
  const LineIdentity identity = oldLines.Identify(saved);
  ASSERT_TRUE(identity.IsSet());

  const std::string after = Script(patch.patched);
  ScriptLines newLines;
  // The path differs from kPath only in case, and the identity must still be accepted below.
  newLines.Build("SCR\\Day1.scr", after);
  ASSERT_TRUE(newLines.IsOfThisScript(identity));
  // Relocate reports how it matched in found and gives the byte offset of the resumed line's start
  // in position.
  const ScriptLines::Place place = newLines.Relocate(identity);
  EXPECT_EQ(place.found, patch.found);
  EXPECT_EQ(LineAt(after, place.position), patch.resumedLine);
  EXPECT_EQ(place.position, PositionOf(after, patch.resumedLine, patch.resumedOccurrence));
}

// In speakerLineAfterVoiceStatementMoved, the vo line is taken out and put back below msg2 Ayla,
// and play is expected on that speaker line, the third "msg2 Ayla". When the saved line is gone,
// play goes to its scene's label, or to the earlier scene's label, or to the only line left.
INSTANTIATE_TEST_SUITE_P(
    Patches, ScriptLinesPatchTest,
    ::testing::Values(
        PatchCase{"unchanged", "msg \"The sea is calm today.\"", 0, kBase, Found::kSame,
                  "msg \"The sea is calm today.\""},
        PatchCase{"linesInsertedAbove", "vo ayl0002", 0,
                  With(kBase, 3, {"vo nar0001", "msg \"A new first line.\"", "ret", "; new"}),
                  Found::kLine, "vo ayl0002"},
        PatchCase{"unvoicedLineAfterInsertedLines", "msg2 Ayla", 1,
                  With(kBase, 3, {"msg2 Ayla", "msg \"Hello.\"", "ret"}), Found::kLine,
                  "msg2 Ayla", 2},
        PatchCase{"linesDeletedAbove", "msg \"Gulls cry over the water.\"", 0, Without(kBase, 8, 3),
                  Found::kLine, "msg \"Gulls cry over the water.\""},
        PatchCase{"savedUnvoicedLineEdited", "msg \"Gulls cry over the water.\"", 0,
                  Replaced(kBase, 17, "msg \"Gulls cry above the water.\""), Found::kLine,
                  "msg \"Gulls cry above the water.\""},
        PatchCase{"savedVoicedLineEdited", "vo ayl0002", 0,
                  Replaced(kBase, 15, "msg \"Look at all the boats.\""), Found::kLine, "vo ayl0002"},
        PatchCase{"lineAboveEdited", "msg \"Gulls cry over the water.\"", 0,
                  Replaced(kBase, 15, "msg \"Look at those boats.\""), Found::kLine,
                  "msg \"Gulls cry over the water.\""},
        PatchCase{"speakerLineAfterVoiceStatementMoved", "vo ayl0002", 0,
                  With(Without(kBase, 13, 1), 14, {"vo ayl0002"}), Found::kLine, "msg2 Ayla", 2},
        PatchCase{"savedLineRemoved", "msg \"Gulls cry over the water.\"", 0, Without(kBase, 17, 2),
                  Found::kSceneStart, "@harbour"},
        PatchCase{"sceneRemoved", "vo ayl0002", 0, Without(kBase, 11, 8), Found::kSceneStart,
                  "@morning"},
        PatchCase{"everythingRemoved", "vo ayl0002", 0, {"title"}, Found::kSceneStart, "title"}),
    [](const ::testing::TestParamInfo<PatchCase>& info) { return std::string(info.param.name); });

TEST(ScriptLinesTest, ALineOfCommonTextIsTakenOnlyWhereANeighbourAgrees) {
  const std::string before = Script(kBase);
  ScriptLines oldLines;
  oldLines.Build(kPath, before);
  // The second "msg2 Ayla" (before the calm sea) was saved; that page is rewritten whole, so the
  // line's neighbours are gone while two other "msg2 Ayla" lines remain.
  const LineIdentity identity = oldLines.Identify(PositionOf(before, "msg2 Ayla", 1));
  // Index 9 becomes a new message and index 10 becomes key. Of the saved line's neighbours, only
  // the ret above it at index 7 is unchanged, and three "msg2 Ayla" lines remain to choose from.
  std::vector<std::string> patched = Replaced(kBase, 9, "msg \"Rain is coming.\"");
  patched = Replaced(patched, 10, "key");
  const std::string after = Script(patched);
  ScriptLines newLines;
  newLines.Build(kPath, after);
  const ScriptLines::Place place = newLines.Relocate(identity);
  EXPECT_EQ(place.found, Found::kLine) << "the edited page keeps its old upper neighbour";
  EXPECT_EQ(LineAt(after, place.position), "msg2 Ayla");
  // Occurrence 1 again: the saved line itself, not the first or third speaker line with the same
  // text.
  EXPECT_EQ(place.position, PositionOf(after, "msg2 Ayla", 1));
}

TEST(ScriptLinesTest, AnIdentityOfAnotherScriptOrPositionIsNotThisScripts) {
  ScriptLines lines;
  lines.Build(kPath, Script(kBase));
  const LineIdentity identity = lines.Identify(PositionOf(Script(kBase), "vo ayl0001"));
  ScriptLines other;
  // The same text under another path must not accept the identity.
  other.Build("scr\\day2.scr", Script(kBase));
  EXPECT_TRUE(lines.IsOfThisScript(identity));
  EXPECT_FALSE(other.IsOfThisScript(identity));
  // A default identity names no script.
  EXPECT_FALSE(lines.IsOfThisScript(LineIdentity{}));
  EXPECT_FALSE(lines.Identify(0).IsSet()) << "no statement stands before the first line";
}

TEST(ScriptLinesTest, AnIdentityRecordsTheLinesVoiceAndLabels) {
  const std::string text = Script(kBase);
  ScriptLines lines;
  lines.Build(kPath, text);
  // Occurrence 2 is index 14, the speaker line just below vo ayl0002.
  const LineIdentity speaker = lines.Identify(PositionOf(text, "msg2 Ayla", 2));
  EXPECT_STREQ(speaker.voice, "") << "a speaker line below its voice statement has none of its own";
  const LineIdentity voiced = lines.Identify(PositionOf(text, "vo ayl0002"));
  EXPECT_STREQ(voiced.voice, "ayl0002");
  EXPECT_EQ(voiced.voiceDistance, 0);
  EXPECT_EQ(voiced.lineNumber, 15);
  // Both @morning and @harbour come before this line, and exactly two slots are expected to be
  // filled.
  EXPECT_NE(voiced.labelHashes[0], 0u);
  EXPECT_NE(voiced.labelHashes[1], 0u);
  EXPECT_EQ(voiced.labelHashes[2], 0u);
}

// The read-mark keys of every numbered line, by the line's text.
std::map<std::string, std::uint64_t> KeysByLine(const std::string& text) {
  ScriptLines lines;
  lines.Build(kPath, text);
  std::map<std::string, std::uint64_t> keys;
  // The callback returns true to keep the visit going.
  ForEachReadLine(text, lines, [&](int, int position, std::uint64_t key) {
    std::string line = LineAt(text, position);
    while (keys.contains(line)) line += "+";
    keys[line] = key;
    return true;
  });
  return keys;
}

TEST(ScriptLinesTest, ReadKeysFollowTheirLinesAndChangeWithThem) {
  const std::map<std::string, std::uint64_t> before = KeysByLine(Script(kBase));
  // The four keys fall on vo ayl0001, vo ayl0002 and the calm-sea and gulls messages; a voiced
  // line is keyed at its vo statement.
  ASSERT_EQ(before.size(), 4u) << "two voiced lines and two unvoiced ones";
  // Three lines inserted at index 3 move the gulls line from 17 to 20, and that line is then
  // edited.
  std::vector<std::string> patched = With(kBase, 3, {"vo nar0001", "msg \"A new first line.\"", "ret"});
  patched = Replaced(patched, 20, "msg \"Gulls cry above the water.\"");
  const std::map<std::string, std::uint64_t> after = KeysByLine(Script(patched));
  // Unchanged lines keep their keys although they moved down three lines.
  EXPECT_EQ(after.at("vo ayl0001"), before.at("vo ayl0001"));
  EXPECT_EQ(after.at("vo ayl0002"), before.at("vo ayl0002"));
  EXPECT_EQ(after.at("msg \"The sea is calm today.\""), before.at("msg \"The sea is calm today.\""));
  EXPECT_FALSE(after.contains("msg \"Gulls cry over the water.\""));
  // The edited line and the new narrator line must each get a key that no old line used.
  for (const auto& [line, key] : before) {
    EXPECT_NE(after.at("msg \"Gulls cry above the water.\""), key) << line;
    EXPECT_NE(after.at("vo nar0001"), key) << line;
  }
}

TEST(ScriptLinesTest, RepeatedLinesAndAVoicedChoiceHaveKeysOfTheirOwn) {
  // Two identical "..." messages, then a voiced choice: vo_sel 2 with two def_sel entries before
  // select2.
  const std::string text = Script({"msg \"...\"", "ret", "msg \"...\"", "ret", "vo_sel 2",
                                   "def_sel Left", "def_sel Right", "select2 1"});
  ScriptLines lines;
  lines.Build(kPath, text);
  std::vector<std::uint64_t> keys;
  ForEachReadLine(text, lines, [&](int, int, std::uint64_t key) {
    keys.push_back(key);
    return true;
  });
  ASSERT_EQ(keys.size(), 5u) << "the question, two choices and two repeated lines";
  // Each key must be nonzero and differ from every earlier key, so each pair is checked once.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_NE(keys[i], 0u);
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(keys[i], keys[j]) << i << " " << j;
  }
}

}  // namespace
}  // namespace halcyra
