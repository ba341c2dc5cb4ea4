// Opens every picture, sound, movie and MIDI file a script's statements name the way the game
// would (the same readers, decoders and limits) and reports each one the game will refuse, with
// the reason in words, once a game at the first statement that names it. A picture of several
// layers that a statement shows as a still picture (a background, an event picture, a sprite)
// is reported too: the engine plays its layers as animation cells, each alone in turn; and so is
// a background or event picture smaller than the screen, or a sprite taller than it.
//
// Files that are missing are left to ScriptLint, which reports them already.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/ScriptLint.h"

namespace halcyra {

class GameFiles;

class MediaFileCheck {
 public:
  explicit MediaFileCheck(GameFiles& files) : files_(files) {}

  // The refused files among the statement's arguments that were not reported before.
  std::vector<LintFinding> Check(const LintStatement& statement);

 private:
  using Kind = ScriptLint::FileKind;
  // How a statement shows a picture: as the cells of an animation, or as a still picture that
  // fills the screen (a background, an event picture) or stands on it (a sprite).
  enum class Use { kCells, kBackground, kSprite };

  // What the game will say about the file a name stands for; empty when it plays or shows it.
  std::string Fault(Kind kind, const std::string& name, Use use);
  std::string PictureFault(const std::string& name, Use use);
  static Use UseOf(std::string_view word, std::string_view argument);
  std::string SoundFault(const std::string& name);
  std::string MovieFault(const std::string& name);
  std::string MidiFault(const std::string& name);

  GameFiles& files_;
  // Each file is opened once: a script names the same files again and again.
  std::map<std::pair<Kind, std::string>, bool> opened_;
};

}  // namespace halcyra
