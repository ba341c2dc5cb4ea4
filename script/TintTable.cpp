#include "script/TintTable.h"

#include <strings.h>

#include <charconv>

#include "script/GameTableFile.h"

namespace halcyra {
namespace {

constexpr char kBlanks[] = " \t";

}  // namespace

void TintTable::Parse(std::string_view text, const BadLine& badLine) {
  entries_.clear();
  read_ = true;
  ForEachTableLine(text, [&](int lineNumber, std::string_view line) {
    const std::size_t start = line.find_first_not_of(kBlanks);
    const std::size_t nameEnd = line.find_first_of(kBlanks, start);
    const std::size_t presetStart =
        nameEnd == std::string_view::npos ? nameEnd : line.find_first_not_of(kBlanks, nameEnd);
    int preset = -1;
    if (presetStart != std::string_view::npos) {
      const char* first = line.data() + presetStart;
      const char* last = line.data() + line.size();
      const auto [stop, error] = std::from_chars(first, last, preset);
      if (error != std::errc() || stop != last) preset = -1;
    }
    const std::string_view name = line.substr(start, nameEnd - start);
    if (preset < 0 || preset >= kPresetCount || name.size() > 63 ||
        static_cast<int>(entries_.size()) >= kMaxEntries) {
      if (badLine) badLine(lineNumber, line);
      return;
    }
    entries_.push_back({std::string(name), preset});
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
