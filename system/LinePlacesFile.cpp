/*
 * Keeps, beside each save, the LineIdentity of every backlog ring entry in one fixed record, tied
 * to its save by the save's checksum and guarded by a byte sum. Write fills and sums the record
 * and writes it atomically. Read accepts it only when its length, mark, sum and save checksum all
 * match.
 */
#include "system/LinePlacesFile.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>

#include "platform/files/FileSystem.h"
#include "platform/files/PlayerFiles.h"
#include "resource/CFile.h"

namespace halcyra {
namespace {

// Written as it stands in memory: no padding anywhere.
struct PlacesRecord {
  char mark[4];
  std::uint32_t saveChecksum;
  LogLines lines;
  std::uint32_t sum;
  std::uint32_t reserved;
};
static_assert(sizeof(PlacesRecord) == 16 + sizeof(LogLines));

// Adds every byte from the mark up to, but not including, sum, wrapping in 32 bits; reserved lies
// outside the sum.
std::uint32_t SumBeforeEnd(const PlacesRecord& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  return std::accumulate(bytes, bytes + offsetof(PlacesRecord, sum), std::uint32_t{0});
}

}  // namespace

std::string LinePlacesFile::FileName(int slot) {
  char name[32];
  // Slot 7 gives "Save007l.dat".
  std::snprintf(name, sizeof name, "Save%03dl.dat", slot);
  return PlayerFilePath(name);
}

bool LinePlacesFile::Write(std::string_view fileName, const LogLines& lines,
                           std::uint32_t saveChecksum) {
  // make_unique value-initialises the record, so reserved is written as zero.
  auto record = std::make_unique<PlacesRecord>();
  std::memcpy(record->mark, kMark, sizeof kMark);
  record->saveChecksum = saveChecksum;
  record->lines = lines;
  record->sum = SumBeforeEnd(*record);
  const std::string_view bytes(reinterpret_cast<const char*>(record.get()), sizeof *record);
  return WriteFileAtomically(HostPath(fileName), bytes);
}

bool LinePlacesFile::Read(std::string_view fileName, std::uint32_t saveChecksum, LogLines& lines) {
  // Cleared first so that every false return leaves lines unset.
  lines.fill(LineIdentity{});
  CFile file;
  // A file of any other size is refused before reading.
  if (!file.Open(fileName, FileAccess::kRead) || file.GetSize() != sizeof(PlacesRecord)) return false;
  auto record = std::make_unique<PlacesRecord>();
  if (file.Read(record.get(), sizeof *record) != sizeof *record) return false;
  if (std::memcmp(record->mark, kMark, sizeof kMark) != 0 || record->sum != SumBeforeEnd(*record) ||
      record->saveChecksum != saveChecksum) {
    return false;
  }
  lines = record->lines;
  return true;
}

}  // namespace halcyra
