// Small movie files for tests, made with our MovieEncoder: every picture one flat colour that
// names its number, and optionally a steady tone.
#pragma once

#include <cstdint>
#include <string>

namespace halcyra::testing {

// The colour of picture number index: red 20 + 10 x index, green 100, blue 200.
std::uint32_t MoviePictureColour(int index);
// The picture number a (decoded, slightly off) colour stands for; -1 when it names none.
int MoviePictureIndex(std::uint32_t colour);

// Writes an MPEG-1 movie of pictures 160 x 120 pictures at 25 a second (40 ms each), with a
// tone (Hz, amplitude 12000, both sides) for the movie's length when tone > 0. False on failure.
bool WriteTestMovie(const std::string& path, int pictures, double tone);

}  // namespace halcyra::testing
