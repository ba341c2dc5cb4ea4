#include "app/UnreadSearch.h"

#include <cstdio>
#include <string_view>

#include "app/TDebugForm.h"
#include "platform/files/FileSystem.h"
#include "platform/files/GameFolderListing.h"
#include "resource/CArcFile.h"
#include "script/CReadList.h"
#include "script/ScriptSource.h"
#include "script/VoiceNumbers.h"

namespace halcyra {
namespace {

constexpr char kScriptFolder[] = "scr";
constexpr std::string_view kScriptExtension = ".scr";
constexpr int kLinesShown = 3;
// ここが未読です
constexpr char kUnreadHere[] = "\x82\xb1\x82\xb1\x82\xaa\x96\xa2\x93\xc7\x82\xc5\x82\xb7";
// バイト
constexpr char kBytes[] = "\x83\x6f\x83\x43\x83\x67";
// 未読は見つかりませんでした
constexpr char kNothingUnread[] =
    "\x96\xa2\x93\xc7\x82\xcd\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd";

bool IsScriptName(std::string_view name) {
  return name.size() > kScriptExtension.size() &&
         CArcFile::SameMemberName(name.substr(name.size() - kScriptExtension.size()),
                                  kScriptExtension);
}

std::string GamePath(std::string_view file) {
  return std::string(kScriptFolder) + "\\" + std::string(file);
}

// The text as the interpreter reads it, so that the positions are those it registers.
std::string PlainText(std::vector<char> bytes) {
  ScriptSource::ToReaderForm(bytes);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<UnreadSearch::Script> UnreadSearch::GameScripts(CArcFile& archive) {
  std::vector<Script> scripts = LooseScripts();
  return scripts.empty() ? ArchiveScripts(archive) : scripts;
}

std::vector<UnreadSearch::Script> UnreadSearch::LooseScripts() {
  std::vector<Script> scripts;
  for (const std::string& file : GameFilesBeginningWith(kScriptFolder, "")) {
    std::string bytes;
    if (!IsScriptName(file) || !ReadWholeFile(HostPath(GamePath(file)), bytes)) continue;
    scripts.push_back({GamePath(file), PlainText({bytes.begin(), bytes.end()})});
  }
  return scripts;
}

std::vector<UnreadSearch::Script> UnreadSearch::ArchiveScripts(CArcFile& archive) {
  std::vector<Script> scripts;
  for (int i = 0; i < archive.GetCount(); ++i) {
    const std::string name = archive.GetName(i);
    if (!IsScriptName(name) || !archive.Select(i)) continue;
    std::vector<char> bytes(archive.GetSize());
    bytes.resize(archive.Read(bytes.data(), bytes.size()));
    scripts.push_back({GamePath(name), PlainText(std::move(bytes))});
  }
  return scripts;
}

std::vector<std::string> UnreadSearch::Report(const std::vector<Script>& scripts,
                                              const CReadList& readList) {
  for (const Script& script : scripts) {
    int unread = -1;
    ForEachReadNumber(script.text, [&](int number, int position) {
      if (readList.IsMarked(script.path, number)) return true;
      unread = position;
      return false;
    });
    if (unread >= 0) return UnreadAt(script, unread);
  }
  return {kNothingUnread};
}

std::vector<std::string> UnreadSearch::UnreadAt(const Script& script, int position) {
  char offset[64];
  std::snprintf(offset, sizeof offset, " 0x%X (%d) ", position, position);
  std::vector<std::string> lines = {kUnreadHere, script.path + offset + kBytes};
  const std::string_view text = script.text;
  std::size_t end = static_cast<std::size_t>(position);
  for (int i = 0; i < kLinesShown && end != std::string_view::npos; ++i) {
    end = text.find('\n', end);
    if (end != std::string_view::npos) ++end;
  }
  const std::string_view shown = text.substr(static_cast<std::size_t>(position), end - position);
  for (std::string& line : TDebugForm::StatementLines(shown)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace halcyra
