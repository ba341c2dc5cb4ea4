/*
 * Opens a movie decoder through the movie module's entry point, so only that module links FFmpeg.
 */
#include "platform/codecs/MovieDecoder.h"

#include "platform/FeatureModule.h"

namespace halcyra {

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path, int width, int height,
                                                 int sampleRate, std::string& error) {
  // Static, so one FeatureModule serves every Open; it is built on the first call.
  static FeatureModule module("movie playback", "libhalcyra-movie.so");
  const auto open =
      reinterpret_cast<OpenMovieDecoderEntry>(module.Entry(kOpenMovieDecoderSymbol, error));
  if (open == nullptr) return nullptr;
  return std::unique_ptr<MovieDecoder>(open(path, width, height, sampleRate, error));
}

}  // namespace halcyra
