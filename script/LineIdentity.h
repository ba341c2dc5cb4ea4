// What stands at a place in a script, recorded beside the place's byte position so that the
// place can be found again after the script was edited (a patched game): the script it was
// taken of, a fingerprint of the whole text, of the line and of its neighbours, the line's
// ordinal among lines of the same text under the same label, the labels above it and the voice
// of the line. Saved games carry it (script/ScriptLines.h takes and finds it).
//
// A fixed-size little-endian record without padding: it is written into files as it stands in
// memory. Inside the packed save record it is kept as bytes (GameState::resumeLine).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace halcyra {

struct LineIdentity {
  static constexpr char kMark[4] = {'L', 'I', 'D', '2'};
  static constexpr int kLabels = 4;
  static constexpr std::size_t kVoiceSize = 32;
  static constexpr std::uint16_t kNoVoice = 0xFFFF;

  std::uint64_t scriptFingerprint;  // of the script's whole text
  std::uint32_t scriptNameHash;     // of the script's path, ASCII letter case ignored
  std::uint32_t lineHash;           // the line's text without its blanks at the ends and comment
  std::uint32_t previousHash;       // the nearest line above that holds a statement, not a wait
  std::uint32_t nextHash;           // the nearest such line below (0: none either way)
  std::uint32_t labelHashes[kLabels];  // the nearest labels above, nearest first (0: none)
  std::int32_t position;            // the place's byte position when the record was taken
  std::int32_t lineNumber;          // its line, from 1
  std::uint16_t ordinal;            // lines of the same text between the nearest label and it
  std::uint16_t voiceDistance;      // lines from it down to its voice statement; kNoVoice: none
  std::uint16_t column;             // the place's offset from the start of the line's text
  std::uint16_t reserved;
  char mark[4];                     // kMark once the record is filled in; zero bytes otherwise
  char voice[kVoiceSize];           // the voice statement's name, cut to 31 bytes
  char reserved2[4];

  bool IsSet() const { return std::memcmp(mark, kMark, sizeof mark) == 0; }
};

static_assert(sizeof(LineIdentity) == 96, "no padding: the record is written as it stands");
static_assert(alignof(LineIdentity) == 8);

}  // namespace halcyra
