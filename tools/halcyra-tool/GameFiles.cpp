/*
 * Answers whether a file a script names is present, and reads scripts and data files, trying the
 * loose file in the current folder before any archive. The constructor opens scr.dat with arc2.scr
 * as its patch, opens arc2.scr again on its own so member names can be traced to it, and pairs
 * cg.dat with cg2.dat and wav.dat with wav2.dat. Exists and HasPicture keep every answer in known_
 * and knownPictures_, so a repeated name costs one map search. Scripts merges loose scripts and
 * archive members into one list keyed by lower-cased file name.
 */
#include "tools/halcyra-tool/GameFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "media/CWave.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"
#include "resource/CFile.h"

namespace halcyra {
namespace {

// Existence is tested by opening the path for reading, so a file that is there but cannot be
// opened counts as missing.
bool LooseFileExists(const std::string& gamePath) {
  CFile file;
  return file.Open(gamePath, FileAccess::kRead);
}

bool EndsWithScr(std::string_view name) {
  // The size test keeps a bare ".scr" out, and the suffix is matched by the archive's own
  // member-name comparison.
  return name.size() > 4 && CArcFile::SameMemberName(name.substr(name.size() - 4), ".scr");
}

std::string Lowered(std::string_view name) {
  std::string lowered(name);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
    // Only ASCII A to Z change; every other byte passes as it is, so the result serves as a merge
    // key and not as a display name.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lowered;
}

}  // namespace

GameFiles::GameFiles() {
  scripts_.Open("scr.dat", true, false);
  // Laid over scr.dat as its patch, so Find and reads through scripts_ also see arc2.scr's
  // members.
  scripts_.OpenPatch("arc2.scr", true);
  scriptPatch_.Open("arc2.scr", true, false);
  pictures_.Open("cg.dat", true, false);
  pictures_.OpenPatch("cg2.dat", true);
  sounds_.Open("wav.dat", false, false);
  sounds_.OpenPatch("wav2.dat", false);
}

bool GameFiles::Exists(ScriptLint::FileKind kind, std::string_view name) {
  std::pair<ScriptLint::FileKind, std::string> key(kind, name);
  // False answers are kept as well as true ones, so a missing file is also looked up only once.
  if (const auto found = known_.find(key); found != known_.end()) return found->second;
  const bool exists = LooksUp(kind, key.second);
  known_.emplace(std::move(key), exists);
  return exists;
}

bool GameFiles::HasPicture(const std::string& gamePath) {
  if (const auto found = knownPictures_.find(gamePath); found != knownPictures_.end()) {
    return found->second;
  }
  const bool exists = LooksUpPicture(gamePath);
  knownPictures_.emplace(gamePath, exists);
  return exists;
}

bool GameFiles::LooksUp(ScriptLint::FileKind kind, const std::string& text) {
  switch (kind) {
    case ScriptLint::FileKind::kPicture:
      // Both the .bmp and the .psd path go through HasPicture, so each is cached on its own:
      // "title" asks for "cg\\title.bmp", then "cg\\title.psd".
      return HasPicture("cg\\" + text + ".bmp") || HasPicture("cg\\" + text + ".psd");
    case ScriptLint::FileKind::kSound: {
      const std::string path = "wav\\" + text + ".wav";
      const std::vector<std::string> oggs = CWave::LooseOggPaths(path);
      // Tried in order: the loose .wav, any loose Ogg path CWave derives from it, then the sound
      // archive with its patch.
      return LooseFileExists(path) || std::any_of(oggs.begin(), oggs.end(), LooseFileExists) ||
             sounds_.Find(path);
    }
    case ScriptLint::FileKind::kScript: {
      const std::string path = "scr\\" + text + ".scr";
      return LooseFileExists(path) || scripts_.Find(path);
    }
    case ScriptLint::FileKind::kMovie:
      // A name without a dot gets ".mpg" ("op" becomes "op.mpg"); one with a dot is taken as it
      // is. Movies and MIDI files are looked up only as loose files.
      return LooseFileExists(text.find('.') == std::string::npos ? text + ".mpg" : text);
    case ScriptLint::FileKind::kMidi: return LooseFileExists(text + ".mid");
  }
  return false;
}

bool GameFiles::LooksUpPicture(const std::string& gamePath) {
  return LooseFileExists(gamePath) || pictures_.Find(gamePath);
}

bool GameFiles::ReadMember(CArcFile& archive, std::string_view name, std::string& bytes) {
  if (!archive.Find(name)) return false;
  bytes.resize(archive.GetSize());
  // The buffer is sized from the member's size, then cut to the count Read returns, so a short
  // read still returns true with fewer bytes.
  bytes.resize(archive.Read(bytes.data(), bytes.size()));
  return true;
}

bool GameFiles::HasPatchMember(std::string_view name) const {
  for (int i = 0; i < scriptPatch_.GetCount(); ++i) {
    if (CArcFile::SameMemberName(scriptPatch_.GetName(i), name)) return true;
  }
  return false;
}

// The map keeps the first source found for each lower-cased name and hands the scripts back sorted
// by that name.
std::vector<GameFiles::Source> GameFiles::Scripts() {
  std::map<std::string, Source> found;  // by lower-case file name
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("scr", error)) {
    const std::string file = entry.path().filename().string();
    if (!entry.is_regular_file() || !EndsWithScr(file)) continue;
    Source source{"scr/" + file, ""};
    // A loose file that cannot be read is skipped, which leaves room for an archive copy of the
    // same name.
    if (ReadWholeFile(entry.path().string(), source.bytes))
      found[Lowered(file)] = std::move(source);
  }
  // The patch is listed before the base archive, so with the count test below a patched member
  // wins over the base one.
  for (CArcFile* archive : {&scriptPatch_, &scripts_}) {
    for (int i = 0; i < archive->GetCount(); ++i) {
      const std::string name = archive->GetName(i);
      if (!EndsWithScr(name) || found.count(Lowered(name)) > 0) continue;
      Source source;
      const char* holder = HasPatchMember(name) ? "arc2.scr" : "scr.dat";
      source.label = std::string(holder) + "(" + ShiftJisToUtf8(name) + ")";
      // Read through scripts_, which has arc2.scr as its patch, whichever archive listed the name;
      // the label alone tells where the member lives.
      if (ReadMember(scripts_, name, source.bytes)) found[Lowered(name)] = std::move(source);
    }
  }
  std::vector<Source> scripts;
  for (auto& [name, source] : found) scripts.push_back(std::move(source));
  return scripts;
}

// For "scr\\cgmode.txt" a loose file gets the label "scr/cgmode.txt"; otherwise the member name is
// looked up in the script archive and labelled with its holder.
bool GameFiles::ReadData(std::string_view gamePath, Source& source) {
  const std::string path(gamePath);
  const std::string_view member = CArcFile::MemberName(gamePath);
  std::string label = path;
  std::replace(label.begin(), label.end(), '\\', '/');
  if (ReadWholeFile(HostPath(path), source.bytes)) {
    source.label = label;
    return true;
  }
  if (!ReadMember(scripts_, member, source.bytes)) return false;
  source.label = std::string(HasPatchMember(member) ? "arc2.scr" : "scr.dat") + "(" +
                 ShiftJisToUtf8(member) + ")";
  return true;
}

}  // namespace halcyra
