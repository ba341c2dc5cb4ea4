/*
 * Checks Ogg Vorbis streams against the engine's limits and wraps accepted ones in a WAVE
 * container. Inspect opens the stream with the Vorbis decoder, then tests in order the channels,
 * the rate, the chain's layout, a known length, the decoded-size budget, and that the packets hold
 * the stated length. Each refusal takes its words from SoundFaultWords. Wrap requires an Ogg page
 * first, runs Inspect, and hands the shape to WaveWriter.
 */
#include "media/VorbisWave.h"

#include <algorithm>
#include <string_view>

#include "media/CACM.h"
#include "media/SoundFaultWords.h"
#include "media/WaveFormat.h"
#include "media/WaveWriter.h"
#include "platform/codecs/VorbisDecoder.h"

namespace halcyra {

bool VorbisWave::IsOgg(const std::vector<std::uint8_t>& bytes) {
  constexpr std::string_view kPage = "OggS";
  // std::equal is reached only after the size test guarantees four bytes.
  return bytes.size() >= kPage.size() && std::equal(kPage.begin(), kPage.end(), bytes.begin());
}

bool VorbisWave::Inspect(const std::uint8_t* data, std::size_t size, Shape& shape,
                         std::string& error) {
  VorbisDecoder decoder;
  if (!decoder.Open(data, size)) {
    // A stream whose headers do not open is named by its first packet: Opus, FLAC, Speex, no
    // Vorbis, or damaged Vorbis.
    error = SoundFaultWords::ForOggStream(data, size);
    return false;
  }
  shape = Shape{decoder.Channels(), static_cast<std::uint32_t>(decoder.SampleRate()),
                decoder.TotalFrames()};
  if (shape.channels < 1 || shape.channels > 2) {
    error = "a Vorbis stream of " + std::to_string(shape.channels) +
            " channels; the engine plays mono and stereo";
    return false;
  }
  if (shape.sampleRate > WaveFormat::kMaxSampleRate) {
    error = SoundFaultWords::ForVorbisRate(decoder.SampleRate());
    return false;
  }
  if (decoder.ChangesLayout()) {
    error = SoundFaultWords::ForChangingChain();
    return false;
  }
  // A negative frame count means the decoder could not state a length, which gets the same words
  // as a stream that does not open.
  if (shape.frames < 0) {
    error = SoundFaultWords::ForOggStream(data, size);
    return false;
  }
  // The budget first: it costs nothing, and counting the packets of a long stream does.
  if (static_cast<std::uint64_t>(shape.frames) * static_cast<std::uint64_t>(shape.channels) * 2 >
      CACM::kMaxPcmBytes) {
    error = SoundFaultWords::ForTooLong();
    return false;
  }
  const std::int64_t held = decoder.HeldFrames();
  // A stream holding more frames than it claims passes; only a claim beyond its audio fails.
  if (shape.frames > held) {
    error = SoundFaultWords::ForFalseLength(shape.frames, held);
    return false;
  }
  return true;
}

bool VorbisWave::Wrap(const std::vector<std::uint8_t>& ogg, std::vector<std::uint8_t>& wave,
                      std::string& error) {
  if (!IsOgg(ogg)) {
    error = "not an Ogg file (it does not begin with an Ogg page)";
    return false;
  }
  Shape shape;
  if (!Inspect(ogg.data(), ogg.size(), shape, error)) return false;
  // A zero length can pass Inspect, but it would give a WAVE with nothing to play.
  if (shape.frames == 0) {
    error = "a Vorbis stream whose length cannot be read (cut short, or empty)";
    return false;
  }
  wave = WaveWriter::Vorbis(shape.channels, shape.sampleRate,
                            static_cast<std::uint32_t>(shape.frames), ogg);
  return true;
}

}  // namespace halcyra
