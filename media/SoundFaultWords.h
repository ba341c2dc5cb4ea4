// What a sound file's fault means, in words a game maker can act on: what is wrong and what to
// do about it ("ADPCM WAVE is not supported: convert it with `sox IN -e signed -b 16 OUT.wav`").
// The sound error boxes show these words above the file's name; the classic step numbers and
// codes of the boxes go to the game's log only.
//
// The words name files as IN and OUT in the commands they suggest; the box names the file on
// its own line below them. Threading: any thread; no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "media/WaveFormat.h"

namespace halcyra {

class SoundFaultWords {
 public:
  // The command that turns any sound sox reads into 16-bit PCM WAVE.
  static constexpr char kConvertToPcm[] = "convert it with `sox IN -e signed -b 16 OUT.wav`";

  // A step of the file reader, the decoder or a channel failed (the numbers CWave, CACM and
  // CDSB document) and nothing more is known of the file.
  static std::string ForFileStep(int step, std::uint32_t code);
  static std::string ForDeviceStep(int step, std::uint32_t code);
  // A file that does not begin as RIFF WAVE: what it is instead (MP3, Ogg, FLAC, ...).
  static std::string ForOtherFile(const std::uint8_t* bytes, std::size_t size);
  // A WAVE format the decoder does not take (ADPCM, MP3 in WAVE, 12-bit PCM, 6 channels, ...).
  static std::string ForFormat(const WaveFormat& format);
  // An Ogg stream that is no readable Vorbis stream: Opus, FLAC or Speex in Ogg, or a damaged
  // or cut-off Vorbis stream.
  static std::string ForOggStream(const std::uint8_t* bytes, std::size_t size);
  // A sound whose decoded form would pass the engine's budget for one sound.
  static std::string ForTooLong();
  // An Ogg Vorbis stream the engine cannot play whole: one at a rate outside 1..384000 Hz, one
  // whose chained parts change their channels or rate, one stating a length its audio does not
  // hold (claimed and held in frames).
  static std::string ForVorbisRate(long rate);
  static std::string ForChangingChain();
  static std::string ForFalseLength(std::int64_t claimed, std::int64_t held);
};

}  // namespace halcyra
