// Ogg Vorbis files (.ogg, as every sound tool writes them) in the Vorbis-in-WAVE form the engine
// reads: the stream becomes the "data" chunk, and its channels, rate and length go to "fmt " and
// "fact". halcyra-tool wraps them for archives; the engine wraps a loose one as it loads it.
//
// Threading: any thread; calls share no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace halcyra {

class VorbisWave {
 public:
  // What the engine learns of a stream before it asks for memory to decode it.
  struct Shape {
    int channels = 0;
    std::uint32_t sampleRate = 0;
    std::int64_t frames = 0;
  };

  // Whether the Ogg Vorbis stream of size bytes at data is one the engine plays: its headers
  // read; 1 or 2 channels at 1 to 384000 Hz, the same in every chained part; and the length it
  // states fits the engine's budget for one sound and is held by its audio packets (a few bytes
  // may not claim hundreds of megabytes of silence). Otherwise false, with why in words in error.
  static bool Inspect(const std::uint8_t* data, std::size_t size, Shape& shape,
                      std::string& error);

  // Whether bytes begin with an Ogg page ("OggS").
  static bool IsOgg(const std::vector<std::uint8_t>& bytes);

  // The WAVE file holding the Ogg Vorbis stream ogg. False, with the reason in error, when the
  // bytes are not an Ogg file, Inspect refuses the stream, or it has no audio.
  static bool Wrap(const std::vector<std::uint8_t>& ogg, std::vector<std::uint8_t>& wave,
                   std::string& error);
};

}  // namespace halcyra
