#include "platform/audio/RateConverter.h"

#include <soxr.h>

namespace halcyra {

std::unique_ptr<RateConverter> RateConverter::Create(int channels, double inputRate,
                                                     double outputRate) {
  if (channels < 1 || channels > 2 || inputRate <= 0 || outputRate <= 0) return nullptr;
  // 16-bit in and out without dither: the mixer adds and scales the result itself, and dither
  // would add noise to sounds that are exact at the device's rate.
  soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
  io.flags |= SOXR_NO_DITHER;
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  // One thread: the mixer runs on the audio thread and must not start others.
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_t converter = soxr_create(inputRate, outputRate, static_cast<unsigned>(channels), &error,
                                 &io, &quality, &runtime);
  if (converter == nullptr || error != nullptr) {
    soxr_delete(converter);
    return nullptr;
  }
  return std::unique_ptr<RateConverter>(new RateConverter(converter));
}

RateConverter::~RateConverter() { soxr_delete(converter_); }

void RateConverter::Process(const std::int16_t* input, std::size_t inputFrames,
                            std::size_t& inputUsed, std::int16_t* output,
                            std::size_t outputFrames, std::size_t& outputMade) {
  inputUsed = 0;
  outputMade = 0;
  soxr_process(converter_, input, inputFrames, &inputUsed, output, outputFrames, &outputMade);
}

void RateConverter::Drain(std::int16_t* output, std::size_t outputFrames,
                          std::size_t& outputMade) {
  outputMade = 0;
  soxr_process(converter_, nullptr, 0, nullptr, output, outputFrames, &outputMade);
}

}  // namespace halcyra
