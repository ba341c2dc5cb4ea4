/*
 * Builds RIFF WAVE files in memory, with every integer written little-endian. FormatBody lays out
 * the "fmt " fields, PutChunk frames each body with its id and size, and Riff puts the RIFF header
 * in front. Pcm16 writes the fmt and data chunks. Vorbis adds a fact chunk, so a reader learns the
 * frame count without decoding.
 */
#include "media/WaveWriter.h"

#include <string_view>

#include "resource/LittleEndian.h"

namespace halcyra {
namespace {

void PutId(std::vector<std::uint8_t>& out, std::string_view id) {
  out.insert(out.end(), id.begin(), id.end());
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view id, const std::uint8_t* body,
              std::size_t bytes) {
  PutId(out, id);
  // The size field holds the unpadded length; the pad byte after an odd body is not counted, which
  // keeps each following chunk on an even offset.
  AppendLe32(out, static_cast<std::uint32_t>(bytes));
  out.insert(out.end(), body, body + bytes);
  if (bytes % 2 != 0) out.push_back(0);
}

std::vector<std::uint8_t> FormatBody(std::uint16_t tag, int channels, int sampleRate,
                                     std::uint32_t bytesPerSecond, std::uint16_t blockAlign,
                                     bool withExtraSize) {
  std::vector<std::uint8_t> body;
  AppendLe16(body, tag);
  AppendLe16(body, static_cast<std::uint32_t>(channels));
  AppendLe32(body, static_cast<std::uint32_t>(sampleRate));
  AppendLe32(body, bytesPerSecond);
  AppendLe16(body, blockAlign);
  // Bits per sample is always written as 16, for Vorbis too.
  AppendLe16(body, 16);
  // The zero extra-size field makes the body 18 bytes instead of 16.
  if (withExtraSize) AppendLe16(body, 0);
  return body;
}

// RIFF header around the chunks; the RIFF size counts everything after its size field.
std::vector<std::uint8_t> Riff(const std::vector<std::uint8_t>& chunks) {
  std::vector<std::uint8_t> file;
  PutId(file, "RIFF");
  // The 4 counts the "WAVE" id, which follows the size field.
  AppendLe32(file, static_cast<std::uint32_t>(4 + chunks.size()));
  PutId(file, "WAVE");
  file.insert(file.end(), chunks.begin(), chunks.end());
  return file;
}

}  // namespace

std::vector<std::uint8_t> WaveWriter::Pcm16(int channels, int sampleRate, const std::uint8_t* pcm,
                                            std::size_t pcmBytes) {
  // Stereo at 44100 Hz gives a block align of 4 and 176400 bytes per second.
  const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
  const std::vector<std::uint8_t> format =
      FormatBody(1, channels, sampleRate, static_cast<std::uint32_t>(sampleRate) * blockAlign,
                 blockAlign, false);
  std::vector<std::uint8_t> chunks;
  PutChunk(chunks, "fmt ", format.data(), format.size());
  PutChunk(chunks, "data", pcm, pcmBytes);
  return Riff(chunks);
}

std::vector<std::uint8_t> WaveWriter::Vorbis(int channels, int sampleRate, std::uint32_t frameCount,
                                             const std::vector<std::uint8_t>& oggStream,
                                             std::uint16_t formatTag) {
  // The average rate a player would show: the stream's bytes over its duration.
  const std::uint64_t bytesPerSecond =
      frameCount == 0 ? 0 : oggStream.size() * std::uint64_t(sampleRate) / frameCount;
  const std::vector<std::uint8_t> format = FormatBody(
      formatTag, channels, sampleRate, static_cast<std::uint32_t>(bytesPerSecond), 1, true);
  std::vector<std::uint8_t> fact;
  // The fact body is the 4-byte frame count.
  AppendLe32(fact, frameCount);
  std::vector<std::uint8_t> chunks;
  PutChunk(chunks, "fmt ", format.data(), format.size());
  PutChunk(chunks, "fact", fact.data(), fact.size());
  PutChunk(chunks, "data", oggStream.data(), oggStream.size());
  return Riff(chunks);
}

}  // namespace halcyra
