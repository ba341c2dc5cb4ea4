// A game folder as the checker sees it: its loose files and archives (with their patches), read
// from the current folder the way the game reads them.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "resource/CArcFile.h"
#include "script/ScriptLint.h"

namespace halcyra {

class GameFiles {
 public:
  // A file's text and the name a report gives it ("scr/open.scr", "scr.dat(open.scr)").
  struct Source {
    std::string label;
    std::string bytes;
  };

  // Opens the archives of the game in the current folder; a missing archive holds nothing.
  GameFiles();

  // Whether the file a name stands for is there, loose or in its archive. Each answer is kept:
  // a script names the same few files again and again (every key wait its icons), and the
  // disk is asked once per name.
  bool Exists(ScriptLint::FileKind kind, std::string_view name);
  // Whether the picture at a game path ("cg\\_Ret.psd") is there, loose or in its archive; kept
  // as Exists keeps its answers.
  bool HasPicture(const std::string& gamePath);
  // Every script of the game once, the loose file before the patch before the base archive.
  std::vector<Source> Scripts();
  // A data file by game path ("scr\\cgmode.txt"): loose first, then as a member of the script
  // archive. False when the game has none.
  bool ReadData(std::string_view gamePath, Source& source);
  // The picture and sound archives with their patches, for readers that open members the way
  // the game does.
  CArcFile& PictureArchive() { return pictures_; }
  CArcFile& SoundArchive() { return sounds_; }

 private:
  bool LooksUp(ScriptLint::FileKind kind, const std::string& name);
  bool LooksUpPicture(const std::string& gamePath);
  bool ReadMember(CArcFile& archive, std::string_view name, std::string& bytes);
  bool HasPatchMember(std::string_view name) const;

  CArcFile scripts_;
  CArcFile scriptPatch_;  // listed on its own: the base archive's directory leaves it out
  CArcFile pictures_;
  CArcFile sounds_;
  std::map<std::pair<ScriptLint::FileKind, std::string>, bool> known_;
  std::map<std::string, bool> knownPictures_;
};

}  // namespace halcyra
