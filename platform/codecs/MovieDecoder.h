// Decodes a movie file (any container and codecs the system's FFmpeg reads): its pictures
// scaled to fit a fixed size whole, keeping their own aspect (a 16:9 movie in a 4:3 window gets
// black bars above and below), as 32-bit 0xAARRGGBB rows, and its sound as 16-bit stereo at a fixed
// rate. The decoder lives in the movie module (libhalcyra-movie.so, FfmpegMovieDecoder), opened
// by the first Open, so that games without movies neither load nor need FFmpeg.
//
// Pictures and sound are read through two separate readers of the file, so sound can be decoded
// ahead of the pictures however the file interleaves them.
//
// Failure: Open returns null with the library's error text, or, the first time only, that movie
// playback is not available (the module or FFmpeg is missing; later Opens then give an empty
// error). A decoding fault ends the pictures or the sound (NextPicture false, TakeSound 0 with
// AtSoundEnd) and LastError holds its text.
// Threading: one thread at a time; every buffer is made by Open or grows to its working size in
// the first calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace halcyra {

class MovieDecoder {
 public:
  // width, height: the picture size to scale to; sampleRate: the sound's rate in frames per second.
  static std::unique_ptr<MovieDecoder> Open(const std::string& path, int width, int height,
                                            int sampleRate, std::string& error);
  virtual ~MovieDecoder() = default;

  virtual bool HasPictures() const = 0;
  virtual bool HasSound() const = 0;

  // Decodes the next picture into pixels (width x height, rows top to bottom) and gives its
  // time from the movie's start in milliseconds. False when the pictures have ended.
  virtual bool NextPicture(std::uint32_t* pixels, std::int64_t& milliseconds) = 0;
  // Moves up to maxFrames frames of decoded sound (interleaved stereo) into frames, decoding
  // more as needed; fewer (0 at the end) when the sound has ended.
  virtual std::size_t TakeSound(std::int16_t* frames, std::size_t maxFrames) = 0;
  virtual bool AtSoundEnd() const = 0;

  // The text of the last decoding fault; empty when there was none.
  virtual const std::string& LastError() const = 0;
};

// The movie module's entry point: Open's work, a new decoder or null with error set.
using OpenMovieDecoderEntry = MovieDecoder* (*)(const std::string& path, int width, int height,
                                                int sampleRate, std::string& error);
inline constexpr char kOpenMovieDecoderSymbol[] = "halcyra_open_movie_decoder";

}  // namespace halcyra
