// The movie decoder on FFmpeg, built into the movie module (libhalcyra-movie.so) with the
// module's entry point, so that only the module links FFmpeg.
#pragma once

#include <memory>
#include <string>

#include "platform/codecs/MovieDecoder.h"

namespace halcyra {

class FfmpegMovieDecoder final : public MovieDecoder {
 public:
  static std::unique_ptr<FfmpegMovieDecoder> Open(const std::string& path, int width, int height,
                                                  int sampleRate, std::string& error);
  ~FfmpegMovieDecoder() override;
  FfmpegMovieDecoder(const FfmpegMovieDecoder&) = delete;
  FfmpegMovieDecoder& operator=(const FfmpegMovieDecoder&) = delete;

  bool HasPictures() const override;
  bool HasSound() const override;
  bool NextPicture(std::uint32_t* pixels, std::int64_t& milliseconds) override;
  std::size_t TakeSound(std::int16_t* frames, std::size_t maxFrames) override;
  bool AtSoundEnd() const override;
  const std::string& LastError() const override;

 private:
  struct Parts;
  explicit FfmpegMovieDecoder(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts_;
};

}  // namespace halcyra
