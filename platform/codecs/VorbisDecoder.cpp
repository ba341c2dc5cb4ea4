/*
 * Decodes Ogg Vorbis held in memory through libvorbisfile. The callbacks read from a MemorySource
 * that points into the caller's bytes, which are not copied. Open records the first part's channel
 * count and rate. Decode then gives 16-bit signed little-endian interleaved samples and fails if a
 * chained part differs. TotalFrames asks the library for the length, while HeldFrames counts
 * frames with FrameCounter by parsing only headers and block sizes.
 */
#include "platform/codecs/VorbisDecoder.h"

#include <vorbis/codec.h>
// The library's stdio callback tables are unused here and would only draw warnings.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace halcyra {
namespace {

// The stream's bytes and the read position the library's callbacks move.
struct MemorySource {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

// Behaves like fread and returns whole items only. With size 1, count 4096 and 100 bytes left, it
// copies 100 and returns 100.
std::size_t ReadMemory(void* destination, std::size_t size, std::size_t count, void* source) {
  auto* memory = static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const std::size_t wanted = std::min(count, (memory->size - memory->position) / size);
  if (wanted == 0) return 0;
  std::memcpy(destination, memory->data + memory->position, wanted * size);
  memory->position += wanted * size;
  return wanted;
}

// Behaves like fseek: 0 on success, or -1 for a target outside 0 to size; exactly size, the end,
// is allowed.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* memory = static_cast<MemorySource*>(source);
  ogg_int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<ogg_int64_t>(memory->position); break;
    case SEEK_END: base = static_cast<ogg_int64_t>(memory->size); break;
    default: return -1;
  }
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(memory->size)) return -1;
  memory->position = static_cast<std::size_t>(target);
  return 0;
}

long TellMemory(void* source) {
  return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

// There is no close callback, because the caller owns the bytes and nothing needs closing.
constexpr ov_callbacks kMemoryCallbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};

// True for a first page whose body begins with the identification header's marker.
bool BeginsVorbisPart(const ogg_page& page) {
  constexpr char kIdentification[] = "\x01vorbis";
  // The terminating NUL is not part of the marker.
  constexpr std::size_t kMarkerBytes = sizeof kIdentification - 1;
  return ogg_page_bos(&page) != 0 && page.body_len >= static_cast<long>(kMarkerBytes) &&
         std::memcmp(page.body, kIdentification, kMarkerBytes) == 0;
}

// Counts the frames of a stream's Vorbis parts as the decoder would give them: every audio
// packet after the first of its part yields a quarter of its own block and a quarter of the one
// before it. Only the headers are parsed (the block sizes live in them); no audio is decoded.
class FrameCounter {
 public:
  FrameCounter() { ogg_sync_init(&sync_); }
  ~FrameCounter() {
    EndPart();
    ogg_sync_clear(&sync_);
  }
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;

  // Returns the frames counted over all Vorbis parts, or -1 when the page reader cannot give a
  // buffer.
  std::int64_t Count(const std::uint8_t* data, std::size_t size) {
    // Fed in pieces so that a long stream is not copied whole into the page reader.
    constexpr std::size_t kPiece = 64 * 1024;
    // Feeds the stream in pieces: 150 KiB goes in as 64, 64 and 22 KiB.
    for (std::size_t at = 0; at < size; at += kPiece) {
      const std::size_t piece = std::min(kPiece, size - at);
      char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(piece));
      if (buffer == nullptr) return -1;
      std::memcpy(buffer, data + at, piece);
      ogg_sync_wrote(&sync_, static_cast<long>(piece));
      TakePages();
    }
    return frames_;
  }

 private:
  void TakePages() {
    ogg_page page;
    // A return of -1 means bytes were skipped to find the next page, so the loop goes on.
    while (ogg_sync_pageout(&sync_, &page) != 0) {
      // A new Vorbis first page begins another chained part and ends the one before; frames_ keeps
      // its total across parts.
      if (BeginsVorbisPart(page)) StartPart(ogg_page_serialno(&page));
      // Pages of any other logical stream, or pages before a Vorbis part begins, are ignored.
      if (!partOpen_ || ogg_page_serialno(&page) != serial_) continue;
      if (ogg_stream_pagein(&part_, &page) == 0) TakePackets();
    }
  }

  void TakePackets() {
    ogg_packet packet;
    int got = 0;
    while ((got = ogg_stream_packetout(&part_, &packet)) != 0) {
      // A gap (a lost page) breaks the overlap between blocks, as it does when decoding.
      if (got < 0) {
        previousBlock_ = 0;
        continue;
      }
      // The first three packets are the headers. The last of them supplies the block sizes that
      // vorbis_packet_blocksize needs.
      if (headers_ < 3) {
        // Not Vorbis after all, or a damaged header: the part is passed over.
        if (vorbis_synthesis_headerin(&info_, &comment_, &packet) != 0) {
          EndPart();
          return;
        }
        ++headers_;
        continue;
      }
      const long block = vorbis_packet_blocksize(&info_, &packet);
      // A packet that gives no block size is skipped and leaves previousBlock_ unchanged.
      if (block <= 0) continue;
      // With blocks of 256 and then 2048, the first packet adds nothing and the second adds 64 +
      // 512 = 576.
      if (previousBlock_ > 0) frames_ += previousBlock_ / 4 + block / 4;
      previousBlock_ = block;
    }
  }

  // Any open part is ended first so that its library state is freed.
  void StartPart(int serial) {
    EndPart();
    ogg_stream_init(&part_, serial);
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
    serial_ = serial;
    headers_ = 0;
    previousBlock_ = 0;
    partOpen_ = true;
  }

  void EndPart() {
    if (!partOpen_) return;
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
    ogg_stream_clear(&part_);
    partOpen_ = false;
  }

  ogg_sync_state sync_{};
  ogg_stream_state part_{};
  vorbis_info info_{};
  vorbis_comment comment_{};
  bool partOpen_ = false;
  int serial_ = 0;
  // Header packets read in the current part, from 0 to 3.
  int headers_ = 0;
  // 0 until the part's first audio packet, and again after a gap.
  long previousBlock_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace

// The source and the file sit together on the heap, so the source address handed to the callbacks
// stays fixed while stream_ moves.
struct VorbisDecoder::Stream {
  MemorySource source;
  OggVorbis_File file{};
};

VorbisDecoder::VorbisDecoder() = default;

VorbisDecoder::~VorbisDecoder() { Close(); }

// True when the library reports a non-empty version string.
bool VorbisDecoder::IsLibraryUsable() {
  const char* version = vorbis_version_string();
  return version != nullptr && version[0] != '\0';
}

bool VorbisDecoder::Open(const std::uint8_t* data, std::size_t size) {
  // Any previous stream is closed first, so a failed Open leaves the decoder closed.
  Close();
  lastError_.clear();
  auto stream = std::make_unique<Stream>();
  stream->source = MemorySource{data, size, 0};
  const int opened =
      ov_open_callbacks(&stream->source, &stream->file, nullptr, 0, kMemoryCallbacks);
  if (opened != 0) return Fail("not a readable Vorbis stream", opened);
  // Link -1 means the current link, which right after opening is the first.
  const vorbis_info* info = ov_info(&stream->file, -1);
  if (info == nullptr || info->channels < 1 || info->rate < 1) {
    ov_clear(&stream->file);
    return Fail("the stream states no channels or rate", 0);
  }
  channels_ = info->channels;
  sampleRate_ = static_cast<int>(info->rate);
  stream_ = std::move(stream);
  return true;
}

void VorbisDecoder::Close() {
  if (stream_ != nullptr) ov_clear(&stream_->file);
  stream_.reset();
  channels_ = 0;
  sampleRate_ = 0;
}

bool VorbisDecoder::IsOpen() const { return stream_ != nullptr; }

std::int64_t VorbisDecoder::TotalFrames() const {
  if (stream_ == nullptr) return -1;
  // Negative results from the library are all reported as -1.
  const ogg_int64_t total = ov_pcm_total(&stream_->file, -1);
  return total < 0 ? -1 : static_cast<std::int64_t>(total);
}

std::int64_t VorbisDecoder::HeldFrames() const {
  if (stream_ == nullptr) return -1;
  // The whole stream is parsed again on each call, whatever the decoding position.
  FrameCounter counter;
  return counter.Count(stream_->source.data, stream_->source.size);
}

bool VorbisDecoder::ChangesLayout() const {
  if (stream_ == nullptr) return false;
  const long links = ov_streams(&stream_->file);
  // Every later link is compared with the layout the first link set at Open.
  for (long link = 1; link < links; ++link) {
    const vorbis_info* info = ov_info(&stream_->file, static_cast<int>(link));
    if (info == nullptr || info->channels != channels_ || info->rate != sampleRate_) return true;
  }
  return false;
}

bool VorbisDecoder::Decode(std::int16_t* out, std::size_t maxFrames, std::size_t& decodedFrames) {
  decodedFrames = 0;
  if (stream_ == nullptr) return Fail("no stream is open", 0);
  // For stereo this is 4 bytes a frame.
  const std::size_t frameBytes = static_cast<std::size_t>(channels_) * sizeof(std::int16_t);
  auto* bytes = reinterpret_cast<char*>(out);
  // The library writes at most one packet per call and never splits a frame.
  constexpr std::size_t kMaxRequest = 1 << 30;
  while (decodedFrames < maxFrames) {
    const std::size_t room = std::min((maxFrames - decodedFrames) * frameBytes, kMaxRequest);
    int link = 0;
    // The arguments ask for little-endian (0), 2-byte (2), signed (1) samples.
    const long got = ov_read(&stream_->file, bytes + decodedFrames * frameBytes,
                             static_cast<int>(room), 0, 2, 1, &link);
    // The stream has ended: this returns true with fewer frames than maxFrames.
    if (got == 0) break;
    // A hole is a gap in the data; the decoder reports it and reading goes on.
    if (got == OV_HOLE) continue;
    // decodedFrames still counts the frames already written before the fault.
    if (got < 0) return Fail("the stream is damaged", got);
    const vorbis_info* info = ov_info(&stream_->file, link);
    if (info == nullptr || info->channels != channels_ || info->rate != sampleRate_) {
      return Fail("a chained part changes the channel count or rate", 0);
    }
    // 4096 bytes of stereo make 1024 frames.
    decodedFrames += static_cast<std::size_t>(got) / frameBytes;
  }
  return true;
}

bool VorbisDecoder::SeekToFrame(std::int64_t frame) {
  if (stream_ == nullptr) return Fail("no stream is open", 0);
  // The frame counts across all chained parts.
  const int result = ov_pcm_seek(&stream_->file, static_cast<ogg_int64_t>(frame));
  if (result != 0) return Fail("cannot seek there", result);
  return true;
}

// A code of 0 adds nothing to the text; code -3 adds " (libvorbisfile -3)".
bool VorbisDecoder::Fail(const char* what, long code) {
  lastError_ = what;
  if (code != 0) lastError_ += " (libvorbisfile " + std::to_string(code) + ")";
  return false;
}

}  // namespace halcyra
