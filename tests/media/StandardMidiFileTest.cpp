/*
 * Checks that StandardMidiFile::Check accepts whole MIDI files and refuses damaged ones, filling
 * the error text exactly when it refuses. The cases come from MidiFileWriter output, from that
 * output patched at single header bytes or cut short, and from hand-built one-track files made by
 * WithTrack.
 */
#include "media/StandardMidiFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "media/MidiFileWriter.h"

namespace halcyra {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Piece() {
  return MidiFileWriter::Build(480, 500000, {{0, 19}}, {{0, 480, 0, 60, 100}, {480, 480, 0, 64, 90}});
}

// The header of a format 0 file with one track, then a track chunk holding events.
Bytes WithTrack(const Bytes& events) {
  // MThd length 6, format 0, one track, and a division of 0x01E0 (480 ticks). The MTrk length is
  // written only in its low byte, so every events list given here stays under 256 bytes.
  const std::uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0,
                                 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(events.size())};
  Bytes file(sizeof header + events.size());
  std::copy(std::begin(header), std::end(header), file.begin());
  std::copy(events.begin(), events.end(), file.begin() + sizeof header);
  return file;
}

struct Case {
  const char* name;
  Bytes bytes;
  bool whole;
};

TEST(StandardMidiFileTest, TakesWholeFilesAndRefusesDamagedOnes) {
  const Bytes piece = Piece();
  Bytes cut = piece;
  // Dropping the last 5 bytes leaves the track chunk stating more bytes than remain.
  cut.resize(piece.size() - 5);
  Bytes twoTracks = piece;
  // Bytes 10–11 of the header hold the track count and bytes 8–9 the format; only the low byte of
  // each is changed.
  twoTracks[11] = 2;  // the header announces a track that is not there
  Bytes format3 = piece;
  format3[9] = 3;
  const Case cases[] = {
      {"written by our writer", piece, true},
      {"running status and a text event",
       WithTrack({0x00, 0x90, 60, 100, 0x60, 62, 100, 0x00, 0xFF, 0x01, 0x02, 'h', 'i', 0x10,
                  0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00}),
       true},
      {"a system exclusive message", WithTrack({0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0xFF, 0x2F, 0x00}),
       true},
      {"cut inside its track", cut, false},
      {"a missing track", twoTracks, false},
      {"an unknown format", format3, false},
      {"data without a status", WithTrack({0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00}), false},
      {"a note cut short", WithTrack({0x00, 0x90, 60}), false},
      {"a meta event longer than its track", WithTrack({0x00, 0xFF, 0x01, 0x40, 'x'}), false},
      {"a delta time of five bytes", WithTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100}), false},
      {"a real-time message", WithTrack({0x00, 0xF8, 0x00, 0xFF, 0x2F, 0x00}), false},
      {"only a header", Bytes(piece.begin(), piece.begin() + 14), false},
      {"not MIDI at all", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E', 0, 0}, false},
  };
  for (const Case& test : cases) {
    std::string error;
    EXPECT_EQ(StandardMidiFile::Check(test.bytes.data(), test.bytes.size(), error), test.whole)
        << test.name << ": " << error;
    // An accepted file must leave error empty and a refused one must fill it, so a silent refusal
    // also fails.
    EXPECT_EQ(error.empty(), test.whole) << test.name;
  }
}

}  // namespace
}  // namespace halcyra
