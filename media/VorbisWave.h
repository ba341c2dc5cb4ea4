// Ogg Vorbis files (.ogg, as every sound tool writes them) in the Vorbis-in-WAVE form the engine
// reads: the stream becomes the "data" chunk, and its channels, rate and length go to "fmt " and
// "fact". halcyra-tool wraps them for archives; the engine wraps a loose one as it loads it.
//
// Threading: any thread; calls share no state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halcyra {

class VorbisWave {
 public:
  // Whether bytes begin with an Ogg page ("OggS").
  static bool IsOgg(const std::vector<std::uint8_t>& bytes);

  // The WAVE file holding the Ogg Vorbis stream ogg. False, with the reason in error, when the
  // bytes are not an Ogg Vorbis stream whose headers read, or it has other than 1 or 2 channels
  // or no audio.
  static bool Wrap(const std::vector<std::uint8_t>& ogg, std::vector<std::uint8_t>& wave,
                   std::string& error);
};

}  // namespace halcyra
