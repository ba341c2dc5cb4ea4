// Builds Standard MIDI Files in memory (format 0: one track), as the engine's `midi` statement
// plays them. Used by the demo's generator and by tests.
//
// Threading: any thread; calls share no state. Failure: none; notes past 2^28 ticks are the
// caller's to avoid.
#pragma once

#include <cstdint>
#include <vector>

namespace halcyra {

class MidiFileWriter {
 public:
  struct Note {
    std::uint32_t start = 0;   // ticks from the beginning
    std::uint32_t length = 0;  // ticks
    std::uint8_t channel = 0;  // 0..15
    std::uint8_t key = 60;     // 60 is middle C, 69 is A 440 Hz
    std::uint8_t velocity = 100;
  };
  struct Program {
    std::uint8_t channel = 0;
    std::uint8_t program = 0;  // General MIDI instrument, 0-based (0 piano, 73 flute)
  };

  // The file: ticksPerQuarter ticks a beat at microsecondsPerQuarter (500000 is 120 beats a
  // minute), the programs set at tick 0, then the notes; it ends with the last note's end.
  static std::vector<std::uint8_t> Build(std::uint16_t ticksPerQuarter,
                                         std::uint32_t microsecondsPerQuarter,
                                         const std::vector<Program>& programs,
                                         const std::vector<Note>& notes);
};

}  // namespace halcyra
