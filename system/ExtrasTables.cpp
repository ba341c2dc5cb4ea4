#include "system/ExtrasTables.h"

#include <limits>
#include <span>

#include "resource/TableText.h"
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

bool ReadFlag(std::string_view field, int& flag) {
  if (!field.empty() && (field[0] == 'F' || field[0] == 'f')) field.remove_prefix(1);
  return ReadTableNumber(field, 0, GameState::kFlagCount - 1, flag);
}

bool ReadName(std::string_view field, std::string& name) {
  if (field.empty() || field.size() > kMaxNameBytes) return false;
  name.assign(field);
  return true;
}

bool ReadPosition(std::string_view field, int& value) { return ReadTableNumber(field, -kMaxPosition, kMaxPosition, value); }

// Parses text with the line reader read, which gives false for a line it cannot use.
void ParseTable(std::string_view text, const ExtrasTables::BadLine& badLine,
                const std::function<bool(const std::vector<std::string_view>&)>& read) {
  ForEachTableLine(text, [&](int lineNumber, std::string_view line) {
    const std::vector<std::string_view> words = TableWords(line);
    if (!words.empty() && !read(words) && badLine) badLine(lineNumber, line);
    return true;
  });
}

// A music or voice line into its place of table.
bool ReadSound(const std::vector<std::string_view>& fields, std::span<ExtrasTables::Sound> table) {
  int index = 0;
  ExtrasTables::Sound sound;
  if (fields.size() != 5 || !ReadTableNumber(fields[0], 0, static_cast<int>(table.size()) - 1, index) || !ReadName(fields[1], sound.file) ||
      !ReadFlag(fields[2], sound.flag) || !ReadPosition(fields[3], sound.x) || !ReadPosition(fields[4], sound.y)) {
    return false;
  }
  ExtrasTables::Sound& entry = table[static_cast<std::size_t>(index)];
  if (entry.flag != ExtrasTables::kNoFlag) return false;
  entry = sound;
  return true;
}

}  // namespace

void ExtrasTables::ParseGallery(std::string_view text, const BadLine& badLine) {
  for (std::vector<Picture>& group : groups_) group.clear();
  ParseTable(text, badLine, [&](const std::vector<std::string_view>& fields) {
    int group = 0;
    Picture picture;
    if (fields.size() != 3 || !ReadTableNumber(fields[0], 0, kGalleryGroups - 1, group) ||
        !ReadName(fields[1], picture.name) || !ReadFlag(fields[2], picture.flag)) {
      return false;
    }
    std::vector<Picture>& pictures = groups_[static_cast<std::size_t>(group)];
    if (static_cast<int>(pictures.size()) >= kPicturesPerGroup) return false;
    pictures.push_back(picture);
    return true;
  });
}

void ExtrasTables::ParseRecollections(std::string_view text, const BadLine& badLine) {
  recollections_ = {};
  ParseTable(text, badLine, [&](const std::vector<std::string_view>& fields) {
    int entry = 0;
    Recollection recollection;
    if (fields.size() != 8 || !ReadTableNumber(fields[0], 0, kRecollections - 1, entry) ||
        !ReadFlag(fields[1], recollection.flag) || !ReadName(fields[2], recollection.script) ||
        !ReadTableNumber(fields[3], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), recollection.value) ||
        !ReadPosition(fields[4], recollection.x) || !ReadPosition(fields[5], recollection.y) ||
        !ReadTableNumber(fields[6], 1, kMaxWidth, recollection.width) ||
        !ReadTableNumber(fields[7], 1, kMaxHeight, recollection.height)) {
      return false;
    }
    Recollection& slot = recollections_[static_cast<std::size_t>(entry)];
    if (slot.flag != kNoFlag) return false;
    slot = recollection;
    return true;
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
    badLines.Report();
  };
  read(kGalleryPath, &ExtrasTables::ParseGallery);
  read(kRecollectionPath, &ExtrasTables::ParseRecollections);
  read(kMusicPath, &ExtrasTables::ParseMusic);
  read(kVoicePath, &ExtrasTables::ParseVoices);
}

}  // namespace halcyra
