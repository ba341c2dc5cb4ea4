// Writes a movie file as an MPEG-1 system stream (".mpg"): MPEG-1 video and, when asked for,
// MPEG-1 Layer II stereo sound at 44100 Hz, through the system's FFmpeg. The demo's generator
// makes its opening movie with it, and tests make their fixtures.
//
// Failure: Create returns null with the library's error text; AddPicture, AddSound and Finish
// are false with LastError set. Threading: one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace halcyra {

class MovieEncoder {
 public:
  static constexpr int kSampleRate = 44100;

  // framesPerSecond must be one MPEG-1 knows: 24, 25, 30, 50 or 60.
  static std::unique_ptr<MovieEncoder> Create(const std::string& path, int width, int height,
                                              int framesPerSecond, bool withSound,
                                              std::string& error);
  ~MovieEncoder();
  MovieEncoder(const MovieEncoder&) = delete;
  MovieEncoder& operator=(const MovieEncoder&) = delete;

  // The next picture: width x height pixels 0xAARRGGBB, rows top to bottom.
  bool AddPicture(const std::uint32_t* pixels);
  // More sound: count frames of interleaved stereo.
  bool AddSound(const std::int16_t* frames, std::size_t count);
  // Encodes what is held back and closes the file.
  bool Finish();

  const std::string& LastError() const;

 private:
  struct Parts;
  explicit MovieEncoder(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts_;
};

}  // namespace halcyra
