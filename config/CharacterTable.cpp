/*
 * Turns the character table's text into records and keeps one table for the whole process, from
 * which settings keys are counted and voice files are matched to records. Parse reads line by line
 * through ForEachTableLine and TableWords and builds each record with ParseRecord. SetGameTable
 * stores the result, which Records, IniCount and RecordForVoice then read.
 */
#include "config/CharacterTable.h"

#include <algorithm>

#include "platform/dialogs/Dialog.h"
#include "resource/CArcFile.h"
#include "resource/TableText.h"

namespace halcyra {
namespace {

constexpr std::size_t kPrefixLength = 3;
constexpr char kCatchAll[] = "-";

// A function-local static whose contents SetGameTable replaces, so a span taken from Records is
// not valid past that call.
std::vector<CharacterTable::Record>& GameTable() {
  static std::vector<CharacterTable::Record> table;
  return table;
}

// Fills prefixes from a comma list, and "-" leaves it empty to mark the catch-all. Looping while
// at equals the size makes a trailing comma yield an empty piece and fail: "AB1," reads "AB1",
// then the empty piece after the comma returns false. A 21st prefix also fails.
bool ReadPrefixes(std::string_view word, std::vector<std::string>& prefixes) {
  if (word == kCatchAll) return true;
  std::size_t at = 0;
  while (at <= word.size()) {
    const std::size_t comma = std::min(word.find(',', at), word.size());
    const std::string_view prefix = word.substr(at, comma - at);
    if (prefix.empty() || prefixes.size() == CharacterTable::kMaxPrefixes) return false;
    prefixes.emplace_back(prefix);
    at = comma + 1;
  }
  return true;
}

bool ParseRecord(const std::vector<std::string_view>& words, CharacterTable::Record& record) {
  int voice = 0;
  if (words.size() != 4 || !ReadTableNumber(words[1], 0, 1, voice) ||
      !ReadTableNumber(words[2], 0, 255, record.volume) || !ReadPrefixes(words[3], record.voicePrefixes)) {
    return false;
  }
  record.name = CutShiftJis(words[0], CharacterTable::kMaxNameBytes);
  record.voiceEnabled = voice == 1;
  return true;
}

}  // namespace

bool CharacterTable::Parse(std::string_view text, std::vector<Record>& records, int& badLine) {
  records.clear();
  badLine = 0;
  bool complete = true;
  ForEachTableLine(text, [&](int number, std::string_view line) {
    const std::vector<std::string_view> words = TableWords(line);
    if (words.empty()) return true;
    Record record;
    if (!ParseRecord(words, record)) {
      badLine = number;
      complete = false;
      return false;
    }
    records.push_back(std::move(record));
    // Ending the walk after the twentieth record, or after the catch-all record, leaves later
    // lines unread and unchecked, and Parse still returns true.
    return records.size() < kMaxRecords && !records.back().voicePrefixes.empty();
  });
  return complete;
}

std::span<const CharacterTable::Record> CharacterTable::Records() { return GameTable(); }

void CharacterTable::SetGameTable(std::vector<Record> records) { GameTable() = std::move(records); }

int CharacterTable::IniCount() { return CountIniRecords(Records()); }

int CharacterTable::CountIniRecords(std::span<const Record> records) {
  int count = 0;
  for (const Record& record : records) {
    if (record.name.empty() || count == kMaxIniCharacters) break;
    ++count;
  }
  return count;
}

int CharacterTable::RecordForVoice(std::span<const Record> records, std::string_view voice) {
  const std::string_view head = voice.substr(0, std::min(voice.size(), kPrefixLength));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& record = records[i];
    // The first record without prefixes ends the search: it answers only when it has a name, and
    // records after it are never reached.
    if (record.voicePrefixes.empty()) return record.name.empty() ? kNoRecord : static_cast<int>(i);
    for (const std::string& prefix : record.voicePrefixes) {
      // A voice name shorter than three bytes never matches a prefix and can reach only the
      // catch-all.
      if (head.size() == kPrefixLength && CArcFile::SameMemberName(head, prefix)) {
        return static_cast<int>(i);
      }
    }
  }
  return kNoRecord;
}

}  // namespace halcyra
