// The two error boxes of the sound classes, built as message-box requests:
//   "Sound File Error"   file parsing and decoding (CWave, CACM); not tied to the game window;
//   "Sound Device Error" the sound device and its channel buffers (CDS, CDSB); owned by the
//                        window.
// (The classic boxes' "MMSystem Error" and "DirectSound Error" name another system's parts; the
// log keeps their source labels.)
// A box says in words what is wrong and what to do (SoundFaultWords), with the sound file's
// name on its last line. The classic line "SOURCE (STEP)\nNAME : 0xCODE" (the source label, the
// number of the step that failed, each operation documents its numbers, the error's name and
// its code in eight hex digits) goes to the game's log as the box is made, for a report.
//
// The codes keep the classic multimedia and DirectSound numbering, so that the log names the
// kind of fault ("MMIOERR_CHUNKNOTFOUND") rather than a bare number. Faults that are not a named
// condition use kFailed; unknown codes are named "未定義のエラー" (undefined error).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace halcyra {

enum SoundErrorCode : std::uint32_t {
  kSoundFailed = 1,
  // multimedia file I/O
  kMmioFileNotFound = 257,
  kMmioOutOfMemory = 258,
  kMmioCannotRead = 261,
  kMmioChunkNotFound = 265,
  kMmioInvalidFile = 272,
  // audio conversion
  kAcmNotPossible = 512,
  kAcmUnprepared = 514,
  // sound device
  kDsInvalidParam = 0x80070057,
  kDsOutOfMemory = 0x8007000E,
  kDsAllocated = 0x8878000A,
  kDsBadFormat = 0x88780064,
  kDsNoDriver = 0x88780078,
};

class SoundErrorBox {
 public:
  // path: the sound file the fault is about, named on the box's last line when not empty.
  // words: what is wrong and what to do; empty for the step's own words.
  static MessageBoxRequest MMSystem(int step, std::uint32_t code, std::string_view path = {},
                                    std::string_view words = {});
  static MessageBoxRequest DirectSound(int step, std::uint32_t code, std::string_view path = {},
                                       std::string_view words = {});
  // The log's line for a fault: "SOURCE (STEP)\nNAME : 0xCODE".
  static std::string MMSystemCodeLine(int step, std::uint32_t code);
  static std::string DirectSoundCodeLine(int step, std::uint32_t code);

  // Names shown in the boxes (Shift-JIS); "未定義のエラー" for a code the table lacks.
  static const char* MMSystemCodeName(std::uint32_t code);
  static const char* DirectSoundCodeName(std::uint32_t code);
};

}  // namespace halcyra
