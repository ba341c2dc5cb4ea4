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
    int preset = -1;
    if (words.size() != 2 || !ReadTableNumber(words[1], 0, kPresetCount - 1, preset) ||
        words[0].size() > kMaxNameBytes || static_cast<int>(entries_.size()) >= kMaxEntries) {
      if (badLine) badLine(lineNumber, line);
      return true;
    }
    entries_.push_back({std::string(words[0]), preset});
    return true;
  });
}

int TintTable::Find(std::string_view name) const {
  const std::string key(name);
  for (const Entry& entry : entries_) {
    if (strcasecmp(entry.name.c_str(), key.c_str()) == 0) return entry.preset;
  }
  return -1;
}

void TintTable::SetPreset(int preset, const Tint& tint) {
  if (preset >= 0 && preset < kPresetCount) presets_[static_cast<std::size_t>(preset)] = tint;
}

}  // namespace halcyra
