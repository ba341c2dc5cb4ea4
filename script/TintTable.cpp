/*
 * Keeps name-to-preset entries read from table text, and a tint for each preset. Parse clears the
 * entries and reads each non-blank line, passing any fault with its line number to badLine if one
 * is given; Find and SetPreset work on what Parse and callers stored.
 */
#include "script/TintTable.h"

#include <strings.h>

#include "resource/TableText.h"

namespace halcyra {
namespace {

constexpr std::size_t kMaxNameBytes = 63;

}  // namespace

void TintTable::Parse(std::string_view text, const BadLine& badLine) {
  entries_.clear();
  read_ = true;
  ForEachTableLine(text, [&](int lineNumber, std::string_view line) {
    const std::vector<std::string_view> words = TableWords(line);
    if (words.empty()) return true;
    const TableFault fault = ReadEntry(words);
    if (fault != TableFault::kNone && badLine) badLine(lineNumber, line, fault);
    return true;
  });
}

TableFault TintTable::ReadEntry(const std::vector<std::string_view>& words) {
  // Form, preset range and count are checked in that order, so a three-word line is a form fault
  // even in a full table.
  if (words.size() != 2 || words[0].size() > kMaxNameBytes) return TableFault::kForm;
  TableLineCheck check;
  int preset = -1;
  if (!check.Number(words[1], 0, kPresetCount - 1, preset)) return check.Fault();
  if (static_cast<int>(entries_.size()) >= kMaxEntries) return TableFault::kTooMany;
  entries_.push_back({std::string(words[0]), preset});
  return TableFault::kNone;
}

int TintTable::Find(std::string_view name) const {
  const std::string key(name);
  for (const Entry& entry : entries_) {
    // Names compare ignoring case; the first match wins.
    if (strcasecmp(entry.name.c_str(), key.c_str()) == 0) return entry.preset;
  }
  return -1;
}

void TintTable::SetPreset(int preset, const Tint& tint) {
  if (preset >= 0 && preset < kPresetCount) presets_[static_cast<std::size_t>(preset)] = tint;
}

}  // namespace halcyra
