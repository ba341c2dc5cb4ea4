// The lines of one script text indexed by what they hold, so that a place recorded in a saved
// game or a read mark can be found again when the script was edited since: a patch that fixes a
// typo, adds a scene or moves lines keeps the players' places and marks.
//
// A line counts when it holds a statement: blank lines and comment lines are passed over, so
// comments added or removed move nothing. A line's text is taken without its blanks at both
// ends and without its comment.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/LineIdentity.h"

namespace halcyra {

class ScriptLines {
 public:
  // How a recorded place was found in this text.
  enum class Found {
    kSame,        // the text is the one the place was recorded in
    kLine,        // the text changed; the place's line was found again
    kSceneStart,  // the line is gone: the nearest label above it that still exists, or the start
  };
  struct Place {
    int position = 1;
    Found found = Found::kSame;
  };

  // Indexes the text of the script at path (byte 0 is the marker, never read).
  void Build(std::string_view path, std::string_view text);
  void Clear() { *this = ScriptLines(); }

  std::uint64_t Fingerprint() const { return fingerprint_; }
  // Whether identity was taken of a script of this one's path (ASCII letter case ignored).
  bool IsOfThisScript(const LineIdentity& identity) const;

  // What stands at position, a statement's first byte.
  LineIdentity Identify(int position) const;
  // Where identity's place is now: its own position when the text is the one it was taken of;
  // else its line found again by its voice, its text and neighbours, or the edited line between
  // its unchanged neighbours; else the nearest label above it that still exists, or the start.
  Place Relocate(const LineIdentity& identity) const;
  // The index of the line identity names, when it can be found in this text. In another
  // script than the one it was taken of (elsewhere), only by its voice or by its text with a
  // neighbour that agrees.
  std::optional<int> FindLine(const LineIdentity& identity, bool elsewhere = false) const;
  // The first byte of the line at index (from FindLine) and its number, from 1.
  int LineStart(int index) const { return lines_[static_cast<std::size_t>(index)].start; }
  int LineNumberOfIndex(int index) const { return lines_[static_cast<std::size_t>(index)].number; }

  // The read-mark key of the line holding position: a hash of its statements from there to the
  // line's wait, so that the mark follows the line wherever it moves and an edited line reads as
  // new. 0 when position holds no statement.
  std::uint64_t LineKey(int position) const;
  // The line number (from 1) of the statement at position; 0 when there is none.
  int LineNumberAt(int position) const;

 private:
  struct Line {
    int start = 0;   // first byte of the line's text, after its leading blanks
    int length = 0;  // bytes of the line's text
    int number = 0;  // from 1
    std::uint32_t hash = 0;
    std::uint32_t voiceHash = 0;  // of the name of a voice statement; 0 for any other line
    std::uint64_t key = 0;
    int label = -1;  // the nearest label line at or above (an index), -1 when there is none
    int voice = -1;  // index of the voice statement's name in voices_
    std::uint16_t ordinal = 0;
    bool isLabel = false;
    bool isWait = false;
    bool isSpeaker = false;  // a speaker's name, which begins the line it stands before
  };

  int IndexAt(int position) const;
  int LabelAbove(int index) const;
  std::uint32_t LabelHashOf(int index) const;
  // The text hash of the nearest line above or below index (step -1 or 1) that is no wait: a
  // line's neighbours, told apart better than by the waits between them. 0 when there is none.
  std::uint32_t NeighbourHash(int index, int step) const;
  void FillVoice(LineIdentity& identity, int index) const;
  std::optional<int> FindByVoice(const LineIdentity& identity) const;
  std::optional<int> FindByText(const LineIdentity& identity, bool neighbourNeeded) const;
  std::optional<int> FindEdited(const LineIdentity& identity) const;
  // Of two lines that may both be the place, whether a is nearer to it than b.
  bool Nearer(const LineIdentity& identity, int a, int b) const;

  std::string path_;
  std::uint32_t nameHash_ = 0;
  std::uint64_t fingerprint_ = 0;
  std::vector<Line> lines_;
  std::vector<std::string> voices_;
};

}  // namespace halcyra
