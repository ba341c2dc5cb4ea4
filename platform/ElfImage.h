// Whether bytes are an ELF file this computer can load, before anything maps or runs them: of
// the running program's own kind (word size, byte order, machine), of the kind asked for, and
// whole: every header table, every segment's stored bytes and every stored section lie inside
// the bytes. A text file, another machine's file or a file cut short is refused here, where the
// loader would map the missing part and the process would die on touching it.
#pragma once

#include <cstdint>
#include <span>

namespace halcyra {

enum class ElfKind {
  kProgram,  // an executable or a position-independent executable, with an entry point
  kLibrary,  // a shared library, with its dynamic section
};

bool IsWholeElfOfThisComputer(std::span<const std::uint8_t> bytes, ElfKind kind);

}  // namespace halcyra
