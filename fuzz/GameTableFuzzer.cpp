// The game's text tables: the cast (characters.txt), the four extras tables, the option screen's
// layout (option.txt) and the background tints (tint.txt). The first byte picks the table, the
// rest is the file. Every line a reader refuses is told with its number, in order, and what the
// tables keep stays within their documented sizes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/CharacterTable.h"
#include "fuzz/FuzzSupport.h"
#include "script/TintTable.h"
#include "system/ExtrasTables.h"
#include "system/OptionLayout.h"

namespace {

using halcyra::fuzz::Require;

// Checks the refused lines as a reader tells them: numbered from 1, rising, each a line of text.
class RefusedLines {
 public:
  explicit RefusedLines(std::string_view text) : text_(text) {}
  void Add(int lineNumber, std::string_view line, halcyra::TableFault fault) {
    Require(lineNumber > last_, "refused lines are told once each, in order");
    Require(fault != halcyra::TableFault::kNone, "a refused line says what is wrong with it");
    Require(line.size() <= text_.size(), "a refused line is part of the text");
    last_ = lineNumber;
  }
  auto Collector() {
    return [this](int lineNumber, std::string_view line, halcyra::TableFault fault) { Add(lineNumber, line, fault); };
  }

 private:
  std::string_view text_;
  int last_ = 0;
};

void Characters(std::string_view text) {
  std::vector<halcyra::CharacterTable::Record> records;
  int badLine = 0;
  if (!halcyra::CharacterTable::Parse(text, records, badLine)) {
    Require(badLine > 0, "a refused cast names its line");
  }
  Require(records.size() <= halcyra::CharacterTable::kMaxRecords, "at most kMaxRecords characters");
  for (const auto& record : records) {
    Require(record.volume >= 0 && record.volume <= 255, "a volume is 0..255");
    Require(record.voicePrefixes.size() <= halcyra::CharacterTable::kMaxPrefixes,
            "at most kMaxPrefixes prefixes");
  }
  halcyra::CharacterTable::RecordForVoice(records, text.substr(0, 8));
}

void Extras(std::string_view text, int table) {
  using halcyra::ExtrasTables;
  ExtrasTables tables;
  RefusedLines refused(text);
  switch (table) {
    case 0: tables.ParseGallery(text, refused.Collector()); break;
    case 1: tables.ParseRecollections(text, refused.Collector()); break;
    case 2: tables.ParseMusic(text, refused.Collector()); break;
    default: tables.ParseVoices(text, refused.Collector()); break;
  }
  for (int group = 0; group < ExtrasTables::kGalleryGroups; ++group) {
    Require(static_cast<int>(tables.Group(group).size()) <= ExtrasTables::kPicturesPerGroup,
            "at most kPicturesPerGroup pictures a group");
  }
}

void Options(std::string_view text) {
  halcyra::OptionLayout layout;
  RefusedLines refused(text);
  layout.Parse(text, refused.Collector());
  for (const halcyra::OptionControl& control : layout.Controls()) {
    const halcyra::OptionRect& rect = control.rect;
    Require(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= halcyra::OptionLayout::kScreenWidth &&
                rect.y + rect.height <= halcyra::OptionLayout::kScreenHeight,
            "a control stays on the screen");
  }
}

void Tints(std::string_view text) {
  halcyra::TintTable tints;
  RefusedLines refused(text);
  tints.Parse(text, refused.Collector());
  Require(tints.IsRead(), "a parsed table is read");
  Require(tints.EntryCount() <= halcyra::TintTable::kMaxEntries, "at most kMaxEntries tints");
  const int preset = tints.Find(text.substr(0, 12));
  Require(preset < halcyra::TintTable::kPresetCount, "a found tint names a preset");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 7) {
    case 0: Characters(text); break;
    case 1: Options(text); break;
    case 2: Tints(text); break;
    default: Extras(text, data[0] % 7 - 3); break;
  }
  return 0;
}
