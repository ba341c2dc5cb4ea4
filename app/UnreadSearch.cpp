#include "app/UnreadSearch.h"

#include <cstdio>
#include <string_view>

#include "app/TDebugForm.h"
#include "platform/text/EngineLanguage.h"
#include "script/CReadList.h"
#include "script/ScriptLines.h"
#include "script/VoiceNumbers.h"

namespace halcyra {
namespace {

constexpr int kLinesShown = 3;
// ここが未読です
constexpr CatalogueKey kUnreadHere{"\x82\xb1\x82\xb1\x82\xaa\x96\xa2\x93\xc7\x82\xc5\x82\xb7"};
// バイト
constexpr CatalogueKey kBytes{"\x83\x6f\x83\x43\x83\x67"};
// 未読は見つかりませんでした
constexpr CatalogueKey kNothingUnread{
    "\x96\xa2\x93\xc7\x82\xcd\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd"};

}  // namespace

std::vector<std::string> UnreadSearch::Report(const std::vector<Script>& scripts,
                                              const CReadList& readList) {
  for (const Script& script : scripts) {
    int unread = -1;
    ScriptLines lines;
    lines.Build(script.path, script.text);
    ForEachReadLine(script.text, lines, [&](int number, int position, std::uint64_t key) {
      if (readList.IsLineRead(script.path, number, key)) return true;
      unread = position;
      return false;
    });
    if (unread >= 0) return UnreadAt(script, unread);
  }
  return {Tr(kNothingUnread)};
}

std::vector<std::string> UnreadSearch::UnreadAt(const Script& script, int position) {
  char offset[64];
  std::snprintf(offset, sizeof offset, " 0x%X (%d) ", position, position);
  std::vector<std::string> lines = {Tr(kUnreadHere), script.path + offset + Tr(kBytes)};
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
