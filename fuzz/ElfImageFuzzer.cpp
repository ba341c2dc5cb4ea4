// The check the updater runs on the program it carries, and the game on a feature module before
// opening it, over any bytes: it must answer without reading outside them (the sanitizers watch
// that), and only what begins as an ELF file passes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzSupport.h"
#include "platform/ElfImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const bool program = halcyra::IsWholeElfOfThisComputer(bytes, halcyra::ElfKind::kProgram);
  const bool library = halcyra::IsWholeElfOfThisComputer(bytes, halcyra::ElfKind::kLibrary);
  const bool elf = size >= 4 && data[0] == 0x7f && data[1] == 'E' && data[2] == 'L' && data[3] == 'F';
  halcyra::fuzz::Require(elf || !(program || library), "only ELF files pass");
  return 0;
}
