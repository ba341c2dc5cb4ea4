// Checks that bytes are a whole Standard MIDI File before anything plays them: the header, then
// every track the header announces, each event complete inside its track. A file damaged past a
// valid header is caught here, while the music playing before it can still go on.
//
// Threading: any thread; no state. Failure: Check is false with the reason in error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace halcyra {

class StandardMidiFile {
 public:
  static bool Check(const std::uint8_t* bytes, std::size_t size, std::string& error);
};

}  // namespace halcyra
