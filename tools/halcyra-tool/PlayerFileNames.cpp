/*
 * Sorts a file name from the game folder's top level into a player file kind. A name carrying the
 * temporary suffix is classified as the file it was replacing. Otherwise the name is tested as the
 * read list, then a save file, then a settings file, then a log.
 */
#include "tools/halcyra-tool/PlayerFileNames.h"

#include <cctype>

#include "platform/files/FileSystem.h"

namespace halcyra {
namespace {

bool Digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// "Save%03d.dat", "Save%03ds.bmp", "Save%03db.bmp" and "Save%03dl.dat".
bool IsSaveFile(std::string_view name) {
  // The size check guarantees substr(4, 3) gets three characters. "Save1234.dat" yields number
  // "123" and rest "4.dat", so it is refused.
  if (!name.starts_with("Save") || name.size() < 11) return false;
  const std::string_view number = name.substr(4, 3);
  const std::string_view rest = name.substr(7);
  return Digits(number) &&
         (rest == ".dat" || rest == "s.bmp" || rest == "b.bmp" || rest == "l.dat");
}

}  // namespace

PlayerFileKind PlayerFileKindOf(std::string_view name) {
  // A write cut short leaves its temporary file beside the file it was to replace.
  const std::size_t temporary = name.find(kTemporarySuffix);
  // The name is cut at the first occurrence of the suffix, so the temporary file of "Save003.dat"
  // counts as kSave.
  if (temporary != std::string_view::npos) return PlayerFileKindOf(name.substr(0, temporary));
  if (name == "SaveXXX.dat") return PlayerFileKind::kReadList;
  if (IsSaveFile(name)) return PlayerFileKind::kSave;
  if (name == "halcyra.ini" || name == "halcyra-gdi.ini") return PlayerFileKind::kSettings;
  if (name.ends_with(".log")) return PlayerFileKind::kLog;
  return PlayerFileKind::kNone;
}

}  // namespace halcyra
