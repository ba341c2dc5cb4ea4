#include "media/VorbisWave.h"

#include <algorithm>
#include <string_view>

#include "media/SoundFaultWords.h"
#include "media/WaveWriter.h"
#include "platform/codecs/VorbisDecoder.h"

namespace halcyra {

bool VorbisWave::IsOgg(const std::vector<std::uint8_t>& bytes) {
  constexpr std::string_view kPage = "OggS";
  return bytes.size() >= kPage.size() && std::equal(kPage.begin(), kPage.end(), bytes.begin());
}

bool VorbisWave::Wrap(const std::vector<std::uint8_t>& ogg, std::vector<std::uint8_t>& wave,
                      std::string& error) {
  if (!IsOgg(ogg)) {
    error = "not an Ogg file (it does not begin with an Ogg page)";
    return false;
  }
  VorbisDecoder decoder;
  if (!decoder.Open(ogg.data(), ogg.size())) {
    error = SoundFaultWords::ForOggStream(ogg.data(), ogg.size());
    return false;
  }
  const std::int64_t frames = decoder.TotalFrames();
  if (decoder.Channels() < 1 || decoder.Channels() > 2) {
    error = "a Vorbis stream of " + std::to_string(decoder.Channels()) +
            " channels; the engine plays mono and stereo";
    return false;
  }
  if (frames <= 0 || frames > 0xFFFFFFFF) {
    error = "a Vorbis stream whose length cannot be read (cut short, or empty)";
    return false;
  }
  wave = WaveWriter::Vorbis(decoder.Channels(), decoder.SampleRate(),
                            static_cast<std::uint32_t>(frames), ogg);
  return true;
}

}  // namespace halcyra
