// Measures sound the way a listener's spectrum analyser would: the amplitude of one frequency
// in a stretch of samples (a Hann-windowed single-bin Fourier sum), and levels in decibels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halcyra::testing {

// One side (0 left, 1 right) of interleaved stereo frames [first, first + count).
std::vector<double> SideOf(const std::vector<std::int16_t>& stereo, int side, std::size_t first,
                           std::size_t count);
// Mono samples [first, first + count) as doubles.
std::vector<double> Stretch(const std::vector<std::int16_t>& mono, std::size_t first,
                            std::size_t count);

// Peak amplitude of the sinusoid at frequency (Hz) in samples taken at rate (Hz). Leakage of
// other tones falls off fast with the window; measure over many periods.
double ToneAmplitude(const std::vector<double>& samples, double rate, double frequency);

// 20 log10(amplitude / reference); a very low level for 0.
double Decibels(double amplitude, double reference);

// The root mean square of samples.
double Rms(const std::vector<double>& samples);

}  // namespace halcyra::testing
