/*
 * Cuts stretches of 16-bit samples into doubles and measures them: the amplitude of one frequency,
 * a level in decibels, and the root mean square.
 */
#include "tests/support/ToneMeter.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace halcyra::testing {

// Frame i's left sample is at 2i and its right at 2i + 1; the loop stops at the buffer's end, so a
// stretch running past it comes back shorter.
std::vector<double> SideOf(const std::vector<std::int16_t>& stereo, int side, std::size_t first,
                           std::size_t count) {
  std::vector<double> values;
  for (std::size_t i = first; i < first + count && 2 * i + 1 < stereo.size(); ++i) {
    values.push_back(stereo[2 * i + static_cast<std::size_t>(side)]);
  }
  return values;
}

std::vector<double> Stretch(const std::vector<std::int16_t>& mono, std::size_t first,
                            std::size_t count) {
  std::vector<double> values;
  for (std::size_t i = first; i < first + count && i < mono.size(); ++i) values.push_back(mono[i]);
  return values;
}

double ToneAmplitude(const std::vector<double>& samples, double rate, double frequency) {
  const std::size_t n = samples.size();
  // With fewer than two samples, n - 1 would make the window divide by zero.
  if (n < 2) return 0.0;
  std::complex<double> sum = 0.0;
  double windowSum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double window =
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (n - 1));
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
    sum += window * samples[i] * std::polar(1.0, -phase);
    windowSum += window;
  }
  // A sinusoid of peak A at the probed frequency sums to about A/2 times windowSum, so doubling
  // and dividing by windowSum gives A back.
  return 2.0 * std::abs(sum) / windowSum;
}

double Decibels(double amplitude, double reference) {
  // log10 is undefined at zero or below, so -400 dB stands in for silence.
  if (amplitude <= 0.0 || reference <= 0.0) return -400.0;
  return 20.0 * std::log10(amplitude / reference);
}

double Rms(const std::vector<double>& samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (double value : samples) sum += value * value;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace halcyra::testing
