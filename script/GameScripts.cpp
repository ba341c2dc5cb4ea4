#include "script/GameScripts.h"

#include <string_view>

#include "platform/files/FileSystem.h"
#include "platform/files/GameFolderListing.h"
#include "resource/CArcFile.h"
#include "script/ScriptSource.h"

namespace halcyra {
namespace {

constexpr char kScriptFolder[] = "scr";
constexpr std::string_view kScriptExtension = ".scr";

bool IsScriptName(std::string_view name) {
  return name.size() > kScriptExtension.size() &&
         CArcFile::SameMemberName(name.substr(name.size() - kScriptExtension.size()),
                                  kScriptExtension);
}

std::string GamePath(std::string_view file) {
  return std::string(kScriptFolder) + "\\" + std::string(file);
}

// The text as the interpreter reads it, so that positions are those it registers.
std::string ReaderText(std::vector<char> bytes) {
  ScriptSource::ToReaderForm(bytes);
  return std::string(bytes.begin(), bytes.end());
}

bool Listed(const std::vector<GameScript>& scripts, std::string_view file) {
  for (const GameScript& script : scripts) {
    if (CArcFile::SameMemberName(CArcFile::MemberName(script.path), file)) return true;
  }
  return false;
}

// The members of archive (the base or the patch) not listed yet, read through reader, which
// gives the patch's copy of a name when it has one.
void AddMembers(const CArcFile& archive, CArcFile& reader, std::vector<GameScript>& scripts) {
  for (int i = 0; i < archive.GetCount(); ++i) {
    const std::string name = archive.GetName(i);
    if (!IsScriptName(name) || Listed(scripts, name) || !reader.Find(name)) continue;
    std::vector<char> bytes(reader.GetSize());
    bytes.resize(reader.Read(bytes.data(), bytes.size()));
    scripts.push_back({GamePath(name), ReaderText(std::move(bytes))});
  }
}

}  // namespace

std::vector<GameScript> GameScripts(CArcFile& archive) {
  std::vector<GameScript> scripts;
  for (const std::string& file : GameFilesBeginningWith(kScriptFolder, "")) {
    std::string bytes;
    if (!IsScriptName(file) || !ReadWholeFile(HostPath(GamePath(file)), bytes)) continue;
    scripts.push_back({GamePath(file), ReaderText({bytes.begin(), bytes.end()})});
  }
  AddMembers(archive, archive, scripts);
  if (archive.Patch() != nullptr) AddMembers(*archive.Patch(), archive, scripts);
  return scripts;
}

}  // namespace halcyra
