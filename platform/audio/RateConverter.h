// Converts a stream of 16-bit interleaved PCM from one sample rate to another with a band-limited
// resampler (libsoxr, 20-bit quality), so that a sound at another rate than the device's plays
// without the images and aliases a plain interpolation leaves.
//
// The conversion keeps state between calls (its filter's history): feed one continuous signal,
// and Drain at its end for the filter's last output. After Drain, or to start on an unrelated
// stretch of sound, make a new converter.
//
// Failure: Create returns null when the library refuses the rates or channels. Process never
// fails for a converter Create made. Threading: one thread at a time; Create allocates, Process
// and Drain do not once the first call has sized the library's buffers (and the caller bounds
// each call's input to a block).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct soxr;

namespace halcyra {

class RateConverter {
 public:
  // channels 1 or 2; rates in frames per second, above 0.
  static std::unique_ptr<RateConverter> Create(int channels, double inputRate, double outputRate);
  ~RateConverter();
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;

  // Takes up to inputFrames frames of input and writes up to outputFrames frames of output;
  // inputUsed and outputMade tell how many were taken and made (either may be 0 while the
  // filter fills).
  void Process(const std::int16_t* input, std::size_t inputFrames, std::size_t& inputUsed,
               std::int16_t* output, std::size_t outputFrames, std::size_t& outputMade);
  // After the input's end: writes up to outputFrames frames of what the filter still holds;
  // outputMade is 0 once it is empty.
  void Drain(std::int16_t* output, std::size_t outputFrames, std::size_t& outputMade);

 private:
  explicit RateConverter(soxr* converter) : converter_(converter) {}

  soxr* converter_;
};

}  // namespace halcyra
