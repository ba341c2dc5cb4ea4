/*
 * Turns a WAVE sound from the sound archive into signed 16-bit PCM with the source's channels and
 * rate. OpenFile opens a CWave. GetPcmFormat then reads its format, loads the whole data chunk
 * into sourceData_ and sorts it into a source kind (8-, 16-, 24- or 32-bit PCM, 32-bit float, or
 * an Ogg Vorbis stream inside the data). It also fixes totalLength_ and drops the CWave. After
 * that the sound is either converted whole (ConvertAll, then one CopyOut, which closes everything)
 * or streamed (PrepareChunks, OpenChunks, DecodeChunk in offset order, CloseChunks). Every failure
 * is reported with a step number and a code and returns false.
 */
#include "media/CACM.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "media/SoundErrorBox.h"
#include "media/SoundFaultWords.h"
#include "media/TryResize.h"
#include "media/VorbisWave.h"

namespace halcyra {
namespace {

// WAVE files and the decoder's output are little-endian; PCM is copied as bytes.
static_assert(std::endian::native == std::endian::little, "PCM is copied without byte swapping");

// Block sizes in bytes for the two shortened rate modes of CopyAlternateBlocks. Both are even, so
// each block holds whole 16-bit samples.
constexpr std::uint32_t kShortenedBlock1 = 1500;

constexpr char kNoVorbisDecoder[] =
    "Ogg Vorbis sound cannot be played: the Vorbis decoder (libvorbisfile) is not available on "
    "this system; install it, or convert the sound with `sox IN -e signed -b 16 OUT.wav`";
constexpr char kHeaderDisagrees[] =
    "the WAVE header's channels or rate differ from those of the Ogg Vorbis stream it holds: "
    "wrap the Ogg file again with `halcyra-tool sound wrap IN.ogg OUT.wav`";
constexpr std::uint32_t kShortenedBlock2 = 3000;

// Wider samples are little-endian, so their top 16 bits are their last two bytes.
void WidenPcm8(const std::uint8_t* from, std::size_t samples, std::uint8_t* to) {
  for (std::size_t i = 0; i < samples; ++i) {
    // Unsigned 8-bit centred on 128 becomes signed 16-bit: (value - 128) * 256.
    to[2 * i] = 0;
    to[2 * i + 1] = static_cast<std::uint8_t>(from[i] ^ 0x80);
  }
}

// Keeps the top two bytes and drops the rest without rounding, so bytes 12 34 56 (hex) give
// 0x5634.
void NarrowPcm24(const std::uint8_t* from, std::size_t samples, std::uint8_t* to) {
  for (std::size_t i = 0; i < samples; ++i) {
    to[2 * i] = from[3 * i + 1];
    to[2 * i + 1] = from[3 * i + 2];
  }
}

void NarrowPcm32(const std::uint8_t* from, std::size_t samples, std::uint8_t* to) {
  for (std::size_t i = 0; i < samples; ++i) {
    to[2 * i] = from[4 * i + 2];
    to[2 * i + 1] = from[4 * i + 3];
  }
}

// fmax and fmin pass over NaN, so a damaged sample becomes a limit rather than an undefined
// conversion.
void RoundFloat32(const std::uint8_t* from, std::size_t samples, std::uint8_t* to) {
  // Scales by 32767 with lrint, so 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384 under
  // the default rounding.
  for (std::size_t i = 0; i < samples; ++i) {
    float value = 0;
    std::memcpy(&value, from + 4 * i, sizeof value);
    const float clipped = std::fmin(std::fmax(value, -1.0f), 1.0f);
    const auto sample = static_cast<std::int16_t>(std::lrint(clipped * 32767.0f));
    std::memcpy(to + 2 * i, &sample, sizeof sample);
  }
}

// Data that begins with the page marker "OggS" goes to the Vorbis checks, whatever the format tag
// says.
bool StartsWithOggPage(const std::vector<std::uint8_t>& data) {
  return data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0;
}

}  // namespace

// Only integer PCM at 8, 16, 24 or 32 bits and float at 32 bits have a source kind. Anything else
// is kNone, which ClassifySource refuses.
CACM::Source CACM::PcmSourceOf(const WaveFormat& format) {
  if (format.formatTag == WaveFormat::kFloatTag) {
    return format.bitsPerSample == 32 ? Source::kFloat32 : Source::kNone;
  }
  if (format.formatTag != WaveFormat::kPcmTag) return Source::kNone;
  switch (format.bitsPerSample) {
    case 8: return Source::kPcm8;
    case 16: return Source::kPcm16;
    case 24: return Source::kPcm24;
    case 32: return Source::kPcm32;
    default: return Source::kNone;
  }
}

CACM::CACM(CArcFile* soundArchive, const CVorbis& vorbis, SoundErrorReporter& reporter)
    : soundArchive_(soundArchive), vorbis_(vorbis), reporter_(reporter) {}

// CloseAll first drops every buffer and all state of the previous sound; the CWave is kept only if
// it opens.
bool CACM::OpenFile(std::string_view path) {
  CloseAll();
  path_ = path;
  wave_ = std::make_unique<CWave>(soundArchive_, reporter_);
  if (wave_->OpenWave(path)) return true;
  wave_.reset();
  return false;
}

bool CACM::GetPcmFormat(WaveFormat& target) {
  // Once a source kind is set the format is known, so repeated calls return the stored target.
  if (source_ != Source::kNone) {
    target = targetFormat_;
    return true;
  }
  if (wave_ == nullptr || !wave_->IsOpen()) return Fail(118, kSoundFailed);
  WaveFormat format;
  if (!wave_->ReadFormat(format)) return false;
  const std::uint32_t sampleCount = wave_->GetSampleCount();
  // Checks the length declared by "fact" before the data is loaded, so an oversized declaration is
  // refused without allocating. For example, stereo with 44100 frames needs 2 * 44100 * 2 = 176400
  // bytes.
  if (std::uint64_t{format.channels} * sampleCount * 2 > kMaxPcmBytes) {
    return Fail(140, kMmioOutOfMemory);
  }
  if (!LoadSourceData(132)) return false;
  std::uint64_t audioFrames = 0;
  if (!ClassifySource(format, audioFrames)) return false;
  // "fact" sets the length (audio beyond it is cut, audio short of it ends in silence); without
  // one the audio's own length counts, so such a sound streams too.
  const std::uint64_t frames = sampleCount > 0 ? sampleCount : audioFrames;
  const std::uint64_t total = frames * format.channels * 2;
  if (total > kMaxPcmBytes) return Fail(140, kMmioOutOfMemory);
  sourceFormat_ = format;
  targetFormat_ = WaveFormat::Pcm16(format.channels, format.samplesPerSec);
  totalLength_ = static_cast<std::uint32_t>(total);
  // The data now lives in sourceData_, so the file is no longer needed.
  wave_.reset();
  target = targetFormat_;
  return true;
}

// memoryStep identifies a failed allocation in the report. sourceLoaded_ makes any second call do
// nothing.
bool CACM::LoadSourceData(int memoryStep) {
  if (sourceLoaded_) return true;
  std::uint32_t size = 0;
  if (!wave_->GetDataSize(size)) return false;
  if (!TryResize(sourceData_, size)) return Fail(memoryStep, kMmioOutOfMemory);
  if (!wave_->ReadData(sourceData_.data(), size)) return false;
  sourceLoaded_ = true;
  return true;
}

// Accepts one or two channels and rates from 1 to kMaxSampleRate. For PCM, audioFrames is the data
// size divided by the frame size, with any trailing partial frame dropped: stereo 24-bit has
// 6-byte frames, so 1000 bytes give 166 frames. bitsPerSample is 8, 16, 24 or 32 for every kind
// but kNone, so the frame size is never 0.
bool CACM::ClassifySource(const WaveFormat& format, std::uint64_t& audioFrames) {
  if (format.channels < 1 || format.channels > 2 || format.samplesPerSec < 1 ||
      format.samplesPerSec > WaveFormat::kMaxSampleRate) {
    return Refuse(kAcmNotPossible, SoundFaultWords::ForFormat(format));
  }
  if (StartsWithOggPage(sourceData_)) return CheckVorbisSource(format, audioFrames);
  source_ = PcmSourceOf(format);
  if (source_ == Source::kNone) {
    return Refuse(kAcmNotPossible, SoundFaultWords::ForFormat(format));
  }
  const std::uint64_t frameBytes = std::uint64_t{format.channels} * format.bitsPerSample / 8;
  audioFrames = sourceData_.size() / frameBytes;
  return true;
}

bool CACM::CheckVorbisSource(const WaveFormat& format, std::uint64_t& audioFrames) {
  if (!vorbis_.IsLoaded()) return Refuse(kAcmNotPossible, kNoVorbisDecoder);
  VorbisWave::Shape shape;
  std::string error;
  if (!VorbisWave::Inspect(sourceData_.data(), sourceData_.size(), shape, error)) {
    return Refuse(kAcmNotPossible, error);
  }
  // The stream's own channels and rate must match the header's, because the output format is built
  // from the header.
  if (shape.channels != format.channels || shape.sampleRate != format.samplesPerSec) {
    return Refuse(kAcmNotPossible, kHeaderDisagrees);
  }
  audioFrames = static_cast<std::uint64_t>(shape.frames);
  source_ = Source::kVorbis;
  return true;
}

// Needs a loaded, classified source from GetPcmFormat. Each failure after the Vorbis decoder opens
// closes it, DecodeWhole's included. On success the source data is freed, so a second ConvertAll
// fails until the sound is opened and read again.
bool CACM::ConvertAll(std::uint32_t& length) {
  length = 0;
  if (!sourceLoaded_ || source_ == Source::kNone) return Fail(165, kSoundFailed);
  if (source_ == Source::kVorbis && !decoder_.Open(sourceData_.data(), sourceData_.size())) {
    return Fail(180, kAcmNotPossible);
  }
  std::uint64_t bytes = 0;
  if (!WholeLength(bytes)) {
    decoder_.Close();
    return false;
  }
  if (!TryResize(converted_, static_cast<std::size_t>(bytes))) {
    decoder_.Close();
    return Fail(191, kMmioOutOfMemory);
  }
  if (source_ == Source::kVorbis) {
    if (!DecodeWhole()) return false;
  } else {
    sourcePosition_ = 0;
    CopySourcePcm(converted_.data(), static_cast<std::uint32_t>(bytes));
  }
  // Audio that ends before the whole length leaves the rest of the zeroed result as silence.
  length = static_cast<std::uint32_t>(bytes);
  convertedLength_ = length;
  sourceData_.clear();
  sourceData_.shrink_to_fit();
  sourceLoaded_ = false;
  return true;
}

// Bytes of the whole decoded sound: the total length GetPcmFormat set ("fact", else the audio's
// own length).
bool CACM::WholeLength(std::uint64_t& bytes) {
  if (source_ == Source::kNone) return Fail(184, kAcmNotPossible);
  bytes = totalLength_;
  return true;
}

// Asks for as many frames as converted_ can hold; the count actually decoded is not used.
bool CACM::DecodeWhole() {
  std::size_t frames = 0;
  const bool decoded = decoder_.Decode(reinterpret_cast<std::int16_t*>(converted_.data()),
                                       converted_.size() / FrameBytes(), frames);
  decoder_.Close();
  return decoded || Fail(206, kAcmNotPossible);
}

std::size_t CACM::SourceSampleBytes() const { return sourceFormat_.bitsPerSample / 8u; }

// Copies (other widths: converts) PCM from the source position into destination, at most room
// bytes of 16-bit output, whole frames only; returns the bytes written.
std::uint32_t CACM::CopySourcePcm(std::uint8_t* destination, std::uint32_t room) {
  const std::size_t channels = sourceFormat_.channels;
  const std::size_t left = sourceData_.size() - sourcePosition_;
  const std::uint8_t* from = sourceData_.data() + sourcePosition_;
  if (source_ == Source::kPcm16) {
    // Rounds down to whole frames: stereo, with 4-byte frames, room 1000 and 998 bytes left,
    // copies 996.
    const std::size_t bytes = std::min<std::size_t>(room, left) / (channels * 2) * (channels * 2);
    // An empty sound has no buffers to copy between, not even their addresses.
    if (bytes > 0) std::memcpy(destination, from, bytes);
    sourcePosition_ += static_cast<std::uint32_t>(bytes);
    return static_cast<std::uint32_t>(bytes);
  }
  const std::size_t sampleBytes = SourceSampleBytes();
  // Counts samples, limited by the output room (2 bytes each) and the source bytes left, and
  // rounds down to whole frames. For stereo 24-bit with room 1000 and 900 bytes left, min(500,
  // 300) = 300 samples, so 600 bytes are written and 900 consumed.
  const std::size_t samples =
      std::min<std::size_t>(room / 2, left / sampleBytes) / channels * channels;
  switch (source_) {
    case Source::kPcm8: WidenPcm8(from, samples, destination); break;
    case Source::kPcm24: NarrowPcm24(from, samples, destination); break;
    case Source::kPcm32: NarrowPcm32(from, samples, destination); break;
    case Source::kFloat32: RoundFloat32(from, samples, destination); break;
    default: return 0;
  }
  sourcePosition_ += static_cast<std::uint32_t>(samples * sampleBytes);
  return static_cast<std::uint32_t>(samples * 2);
}

// Fails only when nothing was converted. Any rate mode other than the three named copies the start
// unchanged. CloseAll runs afterwards, so each conversion yields one copy.
bool CACM::CopyOut(void* destination, std::uint32_t length, int rateMode) {
  if (converted_.empty()) return false;
  auto* out = static_cast<std::uint8_t*>(destination);
  switch (rateMode) {
    case kRateDouble: CopyEveryOtherFrame(out, length); break;
    case kRateShortened1: CopyAlternateBlocks(out, length, kShortenedBlock1); break;
    case kRateShortened2: CopyAlternateBlocks(out, length, kShortenedBlock2); break;
    default: CopyStart(out, length); break;
  }
  CloseAll();
  return true;
}

// An empty destination may have no address at all, so nothing is copied into it.
void CACM::CopyStart(std::uint8_t* destination, std::uint32_t length) const {
  const std::uint32_t bytes = std::min(length, convertedLength_);
  if (bytes > 0) std::memcpy(destination, converted_.data(), bytes);
}

// Whole frames, so that a stereo voice keeps both of its channels.
void CACM::CopyEveryOtherFrame(std::uint8_t* destination, std::uint32_t length) const {
  const std::uint64_t frameBytes = FrameBytes();
  const std::uint64_t frames = length / frameBytes;
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    // Output frame k comes from converted frame 2k; with 4-byte stereo frames, frame 3 reads bytes
    // 24..27. The copy stops where the converted sound runs out and leaves the rest of the
    // destination untouched.
    const std::uint64_t from = 2 * frame * frameBytes;
    if (from + frameBytes > convertedLength_) break;
    std::memcpy(destination + frame * frameBytes, converted_.data() + from, frameBytes);
  }
}

// Copies one block, skips the next block of the source, and so on. With block 1500, output bytes
// 0..1499 come from 0..1499 and output bytes 1500..2999 from 3000..4499. Output past the converted
// length is not written.
void CACM::CopyAlternateBlocks(std::uint8_t* destination, std::uint32_t length,
                               std::uint32_t block) const {
  std::uint64_t out = 0;
  std::uint64_t from = 0;
  while (out < length) {
    const std::uint64_t bytes = std::min<std::uint64_t>(block, length - out);
    if (from < convertedLength_) {
      std::memcpy(destination + out, converted_.data() + from,
                  std::min<std::uint64_t>(bytes, convertedLength_ - from));
    }
    // The output moves on by whole 16-bit samples; an odd last byte ends the copy.
    const std::uint64_t advance = bytes & ~std::uint64_t{1};
    if (advance == 0) break;
    out += advance;
    from += 2 * std::uint64_t{block};
  }
}

// Data loaded by GetPcmFormat is already present; otherwise an open CWave is needed.
bool CACM::ReadSource() {
  if (sourceLoaded_) return true;
  if (wave_ == nullptr || !wave_->IsOpen()) return Fail(287, kSoundFailed);
  return LoadSourceData(301);
}

bool CACM::PrepareChunks(std::uint32_t chunkBytes) {
  const std::uint32_t frameBytes = FrameBytes();
  // Chunks hold whole frames, so with 16-bit stereo (4 bytes) a request of 1001 becomes 1000. A
  // frame size of 0 gives a chunk of 0 and a refusal.
  chunkBytes_ = frameBytes == 0 ? 0 : chunkBytes - chunkBytes % frameBytes;
  if (chunkBytes_ == 0) return Fail(323, kSoundFailed);
  sourcePosition_ = 0;
  return true;
}

bool CACM::OpenChunks() {
  CloseChunks();
  if (!sourceLoaded_ || chunkBytes_ == 0) return Fail(394, kAcmUnprepared);
  if (source_ == Source::kVorbis && !decoder_.Open(sourceData_.data(), sourceData_.size())) {
    return Fail(394, kAcmNotPossible);
  }
  chunksOpen_ = true;
  return true;
}

// Writes at destination + offset, at most one chunk and never past totalLength_. An offset at or
// past the end returns true with length 0. The PCM path reads from sourcePosition_ and not from
// offset, so chunks must be requested in order, starting from offset 0.
bool CACM::DecodeChunk(std::uint8_t* destination, std::uint32_t offset, std::uint32_t& length) {
  length = 0;
  if (!chunksOpen_) return Fail(431, kAcmUnprepared);
  if (offset >= totalLength_) return true;
  const std::uint32_t room = std::min(chunkBytes_, totalLength_ - offset);
  if (source_ != Source::kVorbis) {
    length = CopySourcePcm(destination + offset, room);
    return true;
  }
  std::size_t frames = 0;
  const bool decoded = decoder_.Decode(reinterpret_cast<std::int16_t*>(destination + offset),
                                       room / FrameBytes(), frames);
  length = static_cast<std::uint32_t>(frames * FrameBytes());
  // For Vorbis the length counts whole decoded frames, which may fall short of the room.
  return decoded || Fail(431, kAcmNotPossible);
}

void CACM::CloseChunks() {
  decoder_.Close();
  chunksOpen_ = false;
  // Resetting the position lets OpenChunks start the stream again from the beginning.
  sourcePosition_ = 0;
}

void CACM::CloseAll() {
  CloseChunks();
  wave_.reset();
  sourceFormat_ = WaveFormat{};
  targetFormat_ = WaveFormat{};
  source_ = Source::kNone;
  sourceData_.clear();
  sourceData_.shrink_to_fit();
  sourceLoaded_ = false;
  converted_.clear();
  converted_.shrink_to_fit();
  convertedLength_ = 0;
  totalLength_ = 0;
  chunkBytes_ = 0;
}

// Every refusal of a format is reported as step 140, with words naming the cause.
bool CACM::Refuse(std::uint32_t code, std::string_view words) {
  reporter_.Report(SoundErrorBox::MMSystem(140, code, path_, words));
  return false;
}

bool CACM::Fail(int step, std::uint32_t code) {
  reporter_.Report(SoundErrorBox::MMSystem(step, code, path_));
  return false;
}

}  // namespace halcyra
