/*
 * Parses the four extras tables. Each Parse method empties its table, then ParseTable splits every
 * line into words and hands the non-empty ones to a per-table reader that returns a TableFault;
 * any fault other than kNone goes to badLine with the line number, and the line is passed over.
 * Field readers note a failure in a TableLineCheck, whose Fault() the reader returns. Read fetches
 * each file's text and gathers its bad lines in a BadTableLines, which reports them once the file
 * is parsed.
 */
#include "system/ExtrasTables.h"

#include <limits>
#include <span>

#include "resource/TableLineCheck.h"
#include "resource/TableText.h"
#include "scenario/LayerTransitions.h"
#include "script/BadTableLines.h"
#include "script/CScript.h"
#include "script/GameState.h"
#include "script/GameTableFile.h"

namespace halcyra {
namespace {

constexpr std::size_t kMaxNameBytes = 63;
constexpr int kMaxPosition = 10000;
// An entry's piece of the sheet is at most the screen.
constexpr int kMaxWidth = 800;
constexpr int kMaxHeight = 600;

bool ReadFlag(std::string_view field, int& flag, TableLineCheck& check) {
  // One leading 'F' or 'f' is dropped, so "F1500", "f1500" and "1500" all read as 1500, within
  // 0..kFlagCount - 1.
  if (!field.empty() && (field[0] == 'F' || field[0] == 'f')) field.remove_prefix(1);
  return check.Number(field, 0, GameState::kFlagCount - 1, flag);
}

bool ReadName(std::string_view field, std::string& name, TableLineCheck& check) {
  // A name must be 1..63 bytes; anything else is a form fault.
  if (field.empty() || field.size() > kMaxNameBytes) return check.Fail(TableFault::kForm);
  name.assign(field);
  return true;
}

bool ReadPosition(std::string_view field, int& value, TableLineCheck& check) {
  // Positions may be negative, within -10000..10000.
  return check.Number(field, -kMaxPosition, kMaxPosition, value);
}

// Parses text with the line reader read, which gives the fault of a line it cannot use.
void ParseTable(std::string_view text, const ExtrasTables::BadLine& badLine,
                const std::function<TableFault(const std::vector<std::string_view>&)>& read) {
  // The callback always returns true, so a bad line never stops the lines after it.
  ForEachTableLine(text, [&](int lineNumber, std::string_view line) {
    const std::vector<std::string_view> words = TableWords(line);
    if (words.empty()) return true;
    const TableFault fault = read(words);
    // Faults are reported only when a badLine collector is given.
    if (fault != TableFault::kNone && badLine) badLine(lineNumber, line, fault);
    return true;
  });
}

// A music or voice line into its place of table.
TableFault ReadSound(const std::vector<std::string_view>& fields, std::span<ExtrasTables::Sound> table) {
  if (fields.size() != 5) return TableFault::kForm;
  TableLineCheck check;
  int index = 0;
  ExtrasTables::Sound sound;
  // The index range comes from the table's size: 0..17 for music, 0..14 for voices.
  if (!check.Number(fields[0], 0, static_cast<int>(table.size()) - 1, index) || !ReadName(fields[1], sound.file, check) ||
      !ReadFlag(fields[2], sound.flag, check) || !ReadPosition(fields[3], sound.x, check) ||
      !ReadPosition(fields[4], sound.y, check)) {
    return check.Fault();
  }
  ExtrasTables::Sound& entry = table[static_cast<std::size_t>(index)];
  // A cleared entry holds kNoFlag and every read flag is at least 0, so a second line for the same
  // index is a duplicate and the first one is kept.
  if (entry.flag != ExtrasTables::kNoFlag) return TableFault::kDuplicate;
  entry = sound;
  return TableFault::kNone;
}

}  // namespace

void ExtrasTables::ParseGallery(std::string_view text, const BadLine& badLine, const PictureCheck& pictureExists) {
  for (std::vector<Picture>& group : groups_) group.clear();
  ParseTable(text, badLine, [&](const std::vector<std::string_view>& fields) {
    if (fields.size() != 3) return TableFault::kForm;
    TableLineCheck check;
    int group = 0;
    Picture picture;
    if (!check.Number(fields[0], 0, kGalleryGroups - 1, group) || !ReadName(fields[1], picture.name, check) ||
        !ReadFlag(fields[2], picture.flag, check)) {
      return check.Fault();
    }
    std::vector<Picture>& pictures = groups_[static_cast<std::size_t>(group)];
    // The seventeenth picture of a group is refused; this is checked before existence, so such a
    // line reports kTooMany even when its picture is unknown.
    if (static_cast<int>(pictures.size()) >= kPicturesPerGroup) return TableFault::kTooMany;
    // An empty pictureExists skips the existence check.
    if (pictureExists && !pictureExists(picture.name)) return TableFault::kUnknownPicture;
    pictures.push_back(picture);
    return TableFault::kNone;
  });
}

void ExtrasTables::ParseRecollections(std::string_view text, const BadLine& badLine) {
  recollections_ = {};
  ParseTable(text, badLine, [&](const std::vector<std::string_view>& fields) {
    if (fields.size() != 8) return TableFault::kForm;
    TableLineCheck check;
    int entry = 0;
    Recollection recollection;
    if (!check.Number(fields[0], 0, kRecollections - 1, entry) || !ReadFlag(fields[1], recollection.flag, check) ||
        !ReadName(fields[2], recollection.script, check) ||
        !check.Number(fields[3], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), recollection.value) ||
        !ReadPosition(fields[4], recollection.x, check) || !ReadPosition(fields[5], recollection.y, check) ||
        !check.Number(fields[6], 1, kMaxWidth, recollection.width) ||
        !check.Number(fields[7], 1, kMaxHeight, recollection.height)) {
      return check.Fault();
    }
    Recollection& slot = recollections_[static_cast<std::size_t>(entry)];
    // As for sounds, the first line for an entry is kept and later ones are duplicates.
    if (slot.flag != kNoFlag) return TableFault::kDuplicate;
    slot = recollection;
    return TableFault::kNone;
  });
}

void ExtrasTables::ParseMusic(std::string_view text, const BadLine& badLine) {
  tracks_ = {};
  ParseTable(text, badLine, [&](const std::vector<std::string_view>& fields) { return ReadSound(fields, tracks_); });
}

void ExtrasTables::ParseVoices(std::string_view text, const BadLine& badLine) {
  voices_ = {};
  ParseTable(text, badLine, [&](const std::vector<std::string_view>& fields) { return ReadSound(fields, voices_); });
}

void ExtrasTables::Read(CScript& script) {
  using Parser = void (ExtrasTables::*)(std::string_view, const BadLine&);
  const auto read = [this, &script](const char* path, Parser parse) {
    BadTableLines badLines(script, path);
    (this->*parse)(ReadGameTableFile(script.GetEngine(), path), badLines.Collector());
    // Reported after the whole file is parsed, so the faults of one file come out together.
    badLines.Report();
  };
  // The gallery is read apart from the others because its parser also takes a PictureCheck, which
  // does not fit the Parser type.
  BadTableLines badGalleryLines(script, kGalleryPath);
  ParseGallery(ReadGameTableFile(script.GetEngine(), kGalleryPath), badGalleryLines.Collector(),
               [&script](std::string_view name) { return !FindPicture(script, name, true).empty(); });
  badGalleryLines.Report();
  read(kRecollectionPath, &ExtrasTables::ParseRecollections);
  read(kMusicPath, &ExtrasTables::ParseMusic);
  read(kVoicePath, &ExtrasTables::ParseVoices);
}

}  // namespace halcyra
