// The debug form's unread search: the first voiced line the read list has not marked, over the
// loose scripts ("scr/*.scr") when the game folder has any, else every script of the archive in
// directory order.
#pragma once

#include <string>
#include <vector>

namespace halcyra {

class CArcFile;
class CReadList;

class UnreadSearch {
 public:
  // A script as the read list names it ("scr\\open.scr") and its plain text, marker byte first.
  struct Script {
    std::string path;
    std::string text;
  };

  // The scripts the search walks: the loose ones when there are any, else the archive's.
  static std::vector<Script> GameScripts(CArcFile& archive);

  // The memo's lines: "ここが未読です", the script path and "0x%X (%d) バイト" with the byte offset
  // of the first unread voice statement, then the script's three lines from there; or
  // "未読は見つかりませんでした" when every voiced line was read.
  static std::vector<std::string> Report(const std::vector<Script>& scripts,
                                         const CReadList& readList);

 private:
  static std::vector<Script> LooseScripts();
  static std::vector<Script> ArchiveScripts(CArcFile& archive);
  static std::vector<std::string> UnreadAt(const Script& script, int position);
};

}  // namespace halcyra
