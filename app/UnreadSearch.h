// The debug form's unread search: the first line the read list has not marked, over the game's
// scripts in the order script/GameScripts.h lists them.
#pragma once

#include <string>
#include <vector>

#include "script/GameScripts.h"

namespace halcyra {

class CReadList;

class UnreadSearch {
 public:
  // A script as the read list names it ("scr\\open.scr") and its plain text, marker byte first.
  using Script = GameScript;

  // The memo's lines: "ここが未読です", the script path and "0x%X (%d) バイト" with the byte offset
  // of the first unread voice statement, then the script's three lines from there; or
  // "未読は見つかりませんでした" when every voiced line was read.
  static std::vector<std::string> Report(const std::vector<Script>& scripts,
                                         const CReadList& readList);

 private:
  static std::vector<std::string> UnreadAt(const Script& script, int position);
};

}  // namespace halcyra
