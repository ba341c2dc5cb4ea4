#include "script/ScriptLines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/text/ShiftJisText.h"
#include "platform/text/TextHash.h"
#include "script/ScriptReader.h"

namespace halcyra {
namespace {

// A read mark covers a line's statements up to its wait; a line without a wait within this many
// lines ends there.
constexpr int kLongestLine = 16;
constexpr std::string_view kWaitWords[] = {"key", "ret", "ret_noskip", "select", "select2"};
constexpr std::string_view kVoiceWords[] = {"vo", "vox"};

bool IsLead(char c) { return ScriptReader::IsLeadByte(static_cast<unsigned char>(c)); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Names of files and scripts compare with ASCII letter case ignored.
std::uint32_t NameHash(std::string_view name) { return ShortTextHash(FoldedAsciiCase(name)); }

// The statement text of the line that starts at begin: from its first non-blank byte to its
// comment (a ';' outside quotes) or its end, trailing blanks dropped.
struct LineText {
  std::size_t start = 0;
  std::string_view text;
  std::size_t next = 0;  // where the following line begins
};

LineText ReadLine(std::string_view script, std::size_t begin) {
  std::size_t end = script.find('\n', begin);
  const std::size_t next = end == std::string_view::npos ? script.size() : end + 1;
  if (end == std::string_view::npos) end = script.size();
  std::size_t start = begin;
  while (start < end && IsBlank(script[start])) ++start;
  std::size_t p = start;
  bool quoted = false;
  while (p < end && script[p] != '\r' && (quoted || script[p] != ';')) {
    if (script[p] == '"') quoted = !quoted;
    p += IsLead(script[p]) ? 2 : 1;
  }
  p = std::min(p, end);
  while (p > start && (IsBlank(script[p - 1]) || script[p - 1] == '\r')) --p;
  return {start, script.substr(start, p - start), next};
}

// The blank-separated words of a line's text; a two-byte character never ends a word.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && IsBlank(text[p])) ++p;
    const std::size_t start = p;
    while (p < text.size() && !IsBlank(text[p])) p += IsLead(text[p]) ? 2 : 1;
    p = std::min(p, text.size());
    if (p > start) words.push_back(text.substr(start, p - start));
  }
  return words;
}

bool IsOneOf(std::string_view word, std::span<const std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

void CopyVoiceName(char (&field)[LineIdentity::kVoiceSize], std::string_view name) {
  std::size_t length = 0;
  while (length < name.size()) {
    const std::size_t step = IsLead(name[length]) ? 2 : 1;
    if (length + step > sizeof field - 1) break;
    length += step;
  }
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name.data(), std::min(length, name.size()));
}

}  // namespace

void ScriptLines::Build(std::string_view path, std::string_view text) {
  Clear();
  path_ = path;
  nameHash_ = NameHash(path);
  fingerprint_ = TextHash(text);
  std::vector<std::uint64_t> textHashes;  // each line hashed once; keys combine them
  std::unordered_map<std::uint32_t, std::uint16_t> sameTextCounts;
  int number = 1;
  int label = -1;
  // Byte 0 is the marker: the first line starts after it.
  for (std::size_t begin = 1; begin < text.size(); ++number) {
    const LineText line = ReadLine(text, begin);
    begin = line.next;
    if (line.text.empty()) continue;
    const std::vector<std::string_view> words = Words(line.text);
    Line entry;
    entry.start = static_cast<int>(line.start);
    entry.length = static_cast<int>(line.text.size());
    entry.number = number;
    entry.isLabel = words.front().front() == '@';
    entry.hash = ShortTextHash(entry.isLabel ? words.front() : line.text);
    entry.isWait = IsOneOf(words.front(), kWaitWords) || IsOneOf(words.back(), kWaitWords);
    entry.isSpeaker = words.front() == "msg2";
    if (words.size() >= 2 && IsOneOf(words.front(), kVoiceWords)) {
      entry.voiceHash = NameHash(words[1]);
      entry.voice = static_cast<int>(voices_.size());
      voices_.emplace_back(words[1]);
    }
    if (entry.isLabel) {
      label = static_cast<int>(lines_.size());
      sameTextCounts.clear();
    }
    entry.label = label;
    entry.ordinal = sameTextCounts[entry.hash]++;
    lines_.push_back(entry);
    textHashes.push_back(TextHash(line.text));
  }
  // A line's key covers its statements through its wait, so that a line keeps its mark however
  // the lines around it change, and loses it when its own text or voice changes.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::uint64_t key = kTextHashStart;
    for (std::size_t j = i; j < lines_.size() && j < i + kLongestLine; ++j) {
      if (j > i && lines_[j].isLabel) break;
      const std::uint64_t text = textHashes[j];
      key = TextHash(std::string_view(reinterpret_cast<const char*>(&text), sizeof text), key);
      if (lines_[j].isWait) break;
    }
    lines_[i].key = key == 0 ? 1 : key;
  }
}

bool ScriptLines::IsOfThisScript(const LineIdentity& identity) const {
  return identity.IsSet() && identity.scriptNameHash == nameHash_ && !path_.empty();
}

LineIdentity ScriptLines::Identify(int position) const {
  const int index = IndexAt(position);
  if (index < 0) return {};
  LineIdentity identity{};
  std::memcpy(identity.mark, LineIdentity::kMark, sizeof identity.mark);
  identity.scriptNameHash = nameHash_;
  identity.scriptFingerprint = fingerprint_;
  identity.position = position;
  identity.voiceDistance = LineIdentity::kNoVoice;
  const Line& line = lines_[static_cast<std::size_t>(index)];
  identity.lineNumber = line.number;
  identity.lineHash = line.hash;
  identity.previousHash = NeighbourHash(index, -1);
  identity.nextHash = NeighbourHash(index, 1);
  int label = line.label;
  for (int n = 0; n < LineIdentity::kLabels && label >= 0; ++n) {
    identity.labelHashes[n] = lines_[static_cast<std::size_t>(label)].hash;
    label = LabelAbove(label);
  }
  identity.ordinal = line.ordinal;
  identity.column = static_cast<std::uint16_t>(std::min(position - line.start, 0xFFFF));
  FillVoice(identity, index);
  return identity;
}

ScriptLines::Place ScriptLines::Relocate(const LineIdentity& identity) const {
  if (identity.scriptFingerprint == fingerprint_) return {identity.position, Found::kSame};
  if (const std::optional<int> index = FindLine(identity)) {
    const Line& line = lines_[static_cast<std::size_t>(*index)];
    // A statement that did not begin its line is found again only in a line of the same text.
    const bool sameText = line.hash == identity.lineHash && identity.column < line.length;
    const int column = sameText ? identity.column : 0;
    return {line.start + column, Found::kLine};
  }
  for (const std::uint32_t label : identity.labelHashes) {
    if (label == 0) break;
    for (const Line& line : lines_) {
      if (line.isLabel && line.hash == label) return {line.start, Found::kSceneStart};
    }
  }
  return {lines_.empty() ? 1 : lines_.front().start, Found::kSceneStart};
}

std::optional<int> ScriptLines::FindLine(const LineIdentity& identity, bool elsewhere) const {
  if (!identity.IsSet() || identity.lineHash == 0) return std::nullopt;
  if (const auto byVoice = FindByVoice(identity)) return byVoice;
  if (const auto byText = FindByText(identity, elsewhere)) return byText;
  if (elsewhere) return std::nullopt;
  return FindEdited(identity);
}

std::uint64_t ScriptLines::LineKey(int position) const {
  const int index = IndexAt(position);
  return index < 0 ? 0 : lines_[static_cast<std::size_t>(index)].key;
}

int ScriptLines::LineNumberAt(int position) const {
  const int index = IndexAt(position);
  return index < 0 ? 0 : lines_[static_cast<std::size_t>(index)].number;
}

int ScriptLines::IndexAt(int position) const {
  const auto after = std::upper_bound(lines_.begin(), lines_.end(), position,
                                      [](int p, const Line& line) { return p < line.start; });
  if (after == lines_.begin()) return -1;
  return static_cast<int>(after - lines_.begin()) - 1;
}

int ScriptLines::LabelAbove(int index) const {
  return index > 0 ? lines_[static_cast<std::size_t>(index) - 1].label : -1;
}

std::uint32_t ScriptLines::LabelHashOf(int index) const {
  const int label = lines_[static_cast<std::size_t>(index)].label;
  return label < 0 ? 0 : lines_[static_cast<std::size_t>(label)].hash;
}

std::uint32_t ScriptLines::NeighbourHash(int index, int step) const {
  for (int i = index + step; i >= 0 && i < static_cast<int>(lines_.size()); i += step) {
    const Line& line = lines_[static_cast<std::size_t>(i)];
    if (!line.isWait) return line.hash;
  }
  return 0;
}

// The line's voice: the first voice statement from the line down to its wait.
void ScriptLines::FillVoice(LineIdentity& identity, int index) const {
  for (int d = 0; d < kLongestLine && index + d < static_cast<int>(lines_.size()); ++d) {
    const Line& line = lines_[static_cast<std::size_t>(index + d)];
    if (d > 0 && line.isLabel) return;
    if (line.voice >= 0) {
      identity.voiceDistance = static_cast<std::uint16_t>(d);
      CopyVoiceName(identity.voice, voices_[static_cast<std::size_t>(line.voice)]);
      return;
    }
    if (line.isWait) return;
  }
}

// A voice names its line: the line begins at the voice statement, or above it where it began
// before (as many lines up as then, never past a wait or a label), or at a speaker's name just
// above it.
std::optional<int> ScriptLines::FindByVoice(const LineIdentity& identity) const {
  if (identity.voiceDistance == LineIdentity::kNoVoice || identity.voice[0] == '\0') {
    return std::nullopt;
  }
  const std::uint32_t voice = NameHash(std::string_view(
      identity.voice, strnlen(identity.voice, sizeof identity.voice)));
  int found = -1;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    if (lines_[static_cast<std::size_t>(i)].voiceHash != voice) continue;
    if (found < 0 || Nearer(identity, i, found)) found = i;
  }
  if (found < 0) return std::nullopt;
  int start = found;
  for (int d = 1; found - d >= 0; ++d) {
    const Line& above = lines_[static_cast<std::size_t>(found - d)];
    if (above.isWait || above.isLabel || (d > identity.voiceDistance && !above.isSpeaker)) break;
    start = found - d;
  }
  return start;
}

// The same text: of its lines, the one whose neighbours, label and ordinal agree best, nearest
// to the old line number among equals. A text found elsewhere is taken only when a neighbour
// agrees or (unless a neighbour is needed) the text stands nowhere else.
std::optional<int> ScriptLines::FindByText(const LineIdentity& identity, bool neighbourNeeded) const {
  int found = -1;
  int foundScore = -1;
  int candidates = 0;
  bool neighbourAgrees = false;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    const Line& line = lines_[static_cast<std::size_t>(i)];
    if (line.isLabel || line.hash != identity.lineHash) continue;
    ++candidates;
    const bool previous = NeighbourHash(i, -1) == identity.previousHash;
    const bool next = NeighbourHash(i, 1) == identity.nextHash;
    const bool sameLabel = LabelHashOf(i) == identity.labelHashes[0];
    const int score = (previous ? 2 : 0) + (next ? 2 : 0) + (sameLabel ? 1 : 0) +
                      (sameLabel && line.ordinal == identity.ordinal ? 1 : 0);
    if (score > foundScore || (score == foundScore && Nearer(identity, i, found))) {
      found = i;
      foundScore = score;
      neighbourAgrees = previous || next;
    }
  }
  if (found < 0 || (!neighbourAgrees && (candidates > 1 || neighbourNeeded))) return std::nullopt;
  return found;
}

// A line whose text was edited: the line between both of its old neighbours, under its old
// label.
std::optional<int> ScriptLines::FindEdited(const LineIdentity& identity) const {
  int found = -1;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    const Line& line = lines_[static_cast<std::size_t>(i)];
    if (line.isLabel || line.isWait || LabelHashOf(i) != identity.labelHashes[0] ||
        NeighbourHash(i, -1) != identity.previousHash || NeighbourHash(i, 1) != identity.nextHash) {
      continue;
    }
    if (found < 0 || Nearer(identity, i, found)) found = i;
  }
  if (found < 0) return std::nullopt;
  return found;
}

bool ScriptLines::Nearer(const LineIdentity& identity, int a, int b) const {
  if (b < 0) return true;
  const bool aLabel = LabelHashOf(a) == identity.labelHashes[0];
  const bool bLabel = LabelHashOf(b) == identity.labelHashes[0];
  if (aLabel != bLabel) return aLabel;
  return std::abs(lines_[static_cast<std::size_t>(a)].number - identity.lineNumber) <
         std::abs(lines_[static_cast<std::size_t>(b)].number - identity.lineNumber);
}

}  // namespace halcyra
