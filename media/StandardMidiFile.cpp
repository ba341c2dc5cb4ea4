/*
 * Checks that bytes form a Standard MIDI File by walking their structure without playing them.
 * Check verifies the MThd header fields, then walks the chunks, handing each MTrk body to a
 * TrackReader and skipping chunks of any other type. TrackReader steps event by event, keeps
 * running status across channel messages, and stops at End of Track. Any length that would reach
 * past its chunk or the file fails the check.
 */
#include "media/StandardMidiFile.h"

#include <cstring>

namespace halcyra {
namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kFileHeaderBytes = 6;
constexpr int kMaxQuantityBytes = 4;
constexpr std::uint8_t kMetaEvent = 0xFF;
constexpr std::uint8_t kEndOfTrack = 0x2F;
constexpr std::uint8_t kSystemExclusive = 0xF0;
constexpr std::uint8_t kSystemExclusiveEscape = 0xF7;

// MIDI files store multi-byte integers with the most significant byte first.
std::uint32_t BigEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::uint16_t BigEndian16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// Reads the events of one track chunk, [at, end), to its End of Track or its end.
class TrackReader {
 public:
  TrackReader(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) {}

  // Bytes after an End of Track meta event are never examined. A track without one is accepted if
  // its last event ends exactly at the chunk's end.
  bool Read(std::string& error) {
    while (at_ < end_) {
      if (!ReadEvent()) {
        error = "a track of the MIDI file is damaged";
        return false;
      }
      if (ended_) return true;
    }
    return true;
  }

 private:
  // Reads a variable-length quantity: seven bits per byte, with the high bit set on every byte but
  // the last, so 0x81 0x00 gives 128. A fifth byte, or a quantity cut off by the end, fails.
  bool ReadQuantity(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < kMaxQuantityBytes; ++i) {
      if (at_ >= end_) return false;
      const std::uint8_t byte = *at_++;
      value = value << 7 | (byte & 0x7F);
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }

  bool Skip(std::uint32_t count) {
    // The remaining bytes are compared, not the pointer sum, so a huge length cannot overflow the
    // pointer.
    if (count > static_cast<std::size_t>(end_ - at_)) return false;
    at_ += count;
    return true;
  }

  bool ReadEvent() {
    std::uint32_t delta = 0;
    if (!ReadQuantity(delta) || at_ >= end_) return false;
    // The status byte is only peeked at; under running status it is a data byte that ReadData must
    // still consume.
    const std::uint8_t status = *at_;
    if (status == kMetaEvent) return ReadMeta();
    if (status == kSystemExclusive || status == kSystemExclusiveEscape) {
      ++at_;
      std::uint32_t length = 0;
      return ReadQuantity(length) && Skip(length);
    }
    // Status bytes 0xF1 to 0xFE other than the two sysex forms are refused.
    if (status >= kSystemExclusive) return false;  // real-time and common messages have no place
    if (status & 0x80) {
      runningStatus_ = status;
      ++at_;
    }
    if (runningStatus_ == 0) return false;  // data without a status to run on
    // Statuses 0xC0 to 0xDF carry one data byte; every other channel message carries two.
    return ReadData((runningStatus_ & 0xE0) == 0xC0 ? 1 : 2);
  }

  bool ReadMeta() {
    ++at_;
    if (at_ >= end_) return false;
    const std::uint8_t type = *at_++;
    std::uint32_t length = 0;
    if (!ReadQuantity(length) || !Skip(length)) return false;
    // Meta and sysex events leave running status as it was.
    ended_ = type == kEndOfTrack;
    return true;
  }

  bool ReadData(int count) {
    for (int i = 0; i < count; ++i) {
      if (at_ >= end_ || (*at_ & 0x80) != 0) return false;
      ++at_;
    }
    return true;
  }

  const std::uint8_t* at_;
  const std::uint8_t* end_;
  std::uint8_t runningStatus_ = 0;
  bool ended_ = false;
};

}  // namespace

bool StandardMidiFile::Check(const std::uint8_t* bytes, std::size_t size, std::string& error) {
  error = "not a Standard MIDI File";
  if (size < kChunkHeaderBytes + kFileHeaderBytes || std::memcmp(bytes, "MThd", 4) != 0) {
    return false;
  }
  const std::uint32_t headerLength = BigEndian32(bytes + 4);
  // Limiting headerLength keeps the first chunk's offset within size, so every later size - at
  // cannot wrap.
  if (headerLength < kFileHeaderBytes || headerLength > size - kChunkHeaderBytes) return false;
  const std::uint16_t format = BigEndian16(bytes + 8);
  const std::uint16_t tracks = BigEndian16(bytes + 10);
  // Only formats 0, 1 and 2 pass; the 16-bit field at offset 12 must also be nonzero.
  if (format > 2 || tracks == 0 || BigEndian16(bytes + 12) == 0) return false;
  std::size_t at = kChunkHeaderBytes + headerLength;
  std::uint16_t found = 0;
  while (found < tracks) {
    if (size - at < kChunkHeaderBytes) {
      error = "the MIDI file ends before its last track";
      return false;
    }
    const std::uint32_t length = BigEndian32(bytes + at + 4);
    // Chunks of any other type are stepped over by their length and do not count toward tracks.
    const bool isTrack = std::memcmp(bytes + at, "MTrk", 4) == 0;
    at += kChunkHeaderBytes;
    if (length > size - at) {
      error = "the MIDI file ends inside a track";
      return false;
    }
    if (isTrack) {
      if (!TrackReader(bytes + at, bytes + at + length).Read(error)) return false;
      ++found;
    }
    at += length;
  }
  error.clear();
  return true;
}

}  // namespace halcyra
