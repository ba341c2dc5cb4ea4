#include "platform/ElfImage.h"

#include <elf.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "platform/files/FileSystem.h"
#include "platform/files/HostFile.h"

namespace halcyra {
namespace {

// The native word size decides the header layout; a program of the other size cannot run here.
constexpr bool kWide = sizeof(void*) == 8;
using FileHeader = std::conditional_t<kWide, Elf64_Ehdr, Elf32_Ehdr>;
using SegmentHeader = std::conditional_t<kWide, Elf64_Phdr, Elf32_Phdr>;
using SectionHeader = std::conditional_t<kWide, Elf64_Shdr, Elf32_Shdr>;

// The running program's own header: whatever runs here is of this computer's kind. Zeroed (and
// so matching nothing) when it cannot be read.
const FileHeader& OwnHeader() {
  static const FileHeader header = [] {
    FileHeader own{};
    HostFile file;
    if (!file.OpenForReading(ExecutablePath()) || file.Read(&own, sizeof own) != sizeof own) {
      own = FileHeader{};
    }
    return own;
  }();
  return header;
}

// Whether [offset, offset + length) lies inside size bytes, without overflowing.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

template <typename Record>
Record RecordAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  Record record;
  std::memcpy(&record, bytes.data() + offset, sizeof record);
  return record;
}

bool IsOfThisComputersKind(const FileHeader& header) {
  const FileHeader& own = OwnHeader();
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         std::memcmp(own.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == own.e_ident[EI_CLASS] &&
         header.e_ident[EI_DATA] == own.e_ident[EI_DATA] && header.e_version == EV_CURRENT &&
         header.e_machine == own.e_machine;
}

bool IsOfKind(const FileHeader& header, ElfKind kind) {
  if (kind == ElfKind::kLibrary) return header.e_type == ET_DYN;
  return (header.e_type == ET_EXEC || header.e_type == ET_DYN) && header.e_entry != 0;
}

// The segment table is there and every segment's stored bytes are, with at least one loaded
// and, for a library, its dynamic section.
bool SegmentsAreWhole(std::span<const std::uint8_t> bytes, const FileHeader& header, ElfKind kind) {
  if (header.e_phnum == 0 || header.e_phentsize != sizeof(SegmentHeader) ||
      !Inside(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(SegmentHeader), bytes.size())) {
    return false;
  }
  bool loads = false;
  bool dynamic = false;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    const auto segment =
        RecordAt<SegmentHeader>(bytes, header.e_phoff + std::uint64_t{i} * sizeof(SegmentHeader));
    if (!Inside(segment.p_offset, segment.p_filesz, bytes.size())) return false;
    loads = loads || segment.p_type == PT_LOAD;
    dynamic = dynamic || segment.p_type == PT_DYNAMIC;
  }
  return loads && (dynamic || kind == ElfKind::kProgram);
}

// Sections are optional (a stripped program may drop their table), but a table that is named
// must be there whole, with every section that stores bytes.
bool SectionsAreWhole(std::span<const std::uint8_t> bytes, const FileHeader& header) {
  if (header.e_shnum == 0) return true;
  if (header.e_shentsize != sizeof(SectionHeader) ||
      !Inside(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(SectionHeader), bytes.size())) {
    return false;
  }
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    const auto section =
        RecordAt<SectionHeader>(bytes, header.e_shoff + std::uint64_t{i} * sizeof(SectionHeader));
    if (section.sh_type != SHT_NOBITS && !Inside(section.sh_offset, section.sh_size, bytes.size())) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsWholeElfOfThisComputer(std::span<const std::uint8_t> bytes, ElfKind kind) {
  if (bytes.size() < sizeof(FileHeader)) return false;
  const auto header = RecordAt<FileHeader>(bytes, 0);
  return IsOfThisComputersKind(header) && IsOfKind(header, kind) &&
         SegmentsAreWhole(bytes, header, kind) && SectionsAreWhole(bytes, header);
}

}  // namespace halcyra
