/*
 * Turns sound-loading faults into sentences that say what is wrong and which command or step fixes
 * it. The file-step and device-step builders choose words first by the failing step number and
 * fall back on the error code. ForOtherFile and ForOggStream read the file's first bytes to name
 * what the file really holds. Most sentences are built by NotSupported from a description and one
 * of the shared remedy strings, so changing one remedy constant changes every message that uses
 * it. No function keeps state between calls.
 */
#include "media/SoundFaultWords.h"

#include <cstring>
#include <string_view>

#include "media/SoundErrorBox.h"

namespace halcyra {
namespace {

// Shared remedy tails that the builders append after a colon or semicolon.
constexpr char kExportAgain[] = "export it again from the sound editor";
constexpr char kToOggVorbis[] = "convert it with `ffmpeg -i IN -c:a libvorbis OUT.ogg`";
constexpr char kMp3ToPcm[] = "convert it with `ffmpeg -i IN -c:a pcm_s16le OUT.wav`";

// One row of kFileSteps: a step number and the sentence shown when that step fails.
struct StepWords {
  int step;
  const char* words;
};

// The file reader's and the decoder's steps (CWave, CACM). 140 is mostly told more precisely by
// the callers, which know the file.
constexpr StepWords kFileSteps[] = {
    {109, "the sound file is too large to load"},
    {122, "the sound file cannot be read: check that it is there, readable and complete"},
    {128, "the sound archive changed while the game ran: pack it again and start the game anew"},
    {132, "there is not enough memory to load the sound"},
    {133, "the file is too short to be a WAVE file: it is empty or cut off; export it again "
          "from the sound editor"},
    {164, "the WAVE file has no format chunk (\"fmt \"), or it is damaged: export it again "
          "from the sound editor"},
    {169, "the WAVE file's format chunk (\"fmt \") is too short: export it again from the "
          "sound editor"},
    {191, "there is not enough memory to decode the sound"},
    {197, "the WAVE file's format chunk (\"fmt \") is damaged: export it again from the sound "
          "editor"},
    {213, "the WAVE file's \"fact\" chunk is damaged: export it again from the sound editor"},
    {221, "the WAVE file's \"fact\" chunk is cut off: export it again from the sound editor"},
    {261, "the WAVE file has no sound data (\"data\" chunk), or it is cut off: export it again "
          "from the sound editor"},
    {294, "the WAVE file's sound data is shorter than its header says: export it again from "
          "the sound editor"},
    {301, "there is not enough memory to load the music"},
};

// Joins a description and a remedy: NotSupported("FLAC", kConvertToPcm) gives "FLAC is not
// supported: convert it with `sox IN -e signed -b 16 OUT.wav`".
std::string NotSupported(const std::string& what, const char* remedy) {
  return what + " is not supported: " + remedy;
}

// Linear search of kFileSteps. It returns nullptr for a step without a row, which sends
// ForFileStep on to its code-based fallbacks.
const char* FileStepWords(int step) {
  for (const StepWords& entry : kFileSteps) {
    if (entry.step == step) return entry.words;
  }
  return nullptr;
}

bool StartsWith(const std::uint8_t* bytes, std::size_t size, std::string_view prefix) {
  // The size test comes first, so memcmp never reads past the buffer. A buffer shorter than prefix
  // never matches.
  return size >= prefix.size() && std::memcmp(bytes, prefix.data(), prefix.size()) == 0;
}

// Whether the first Ogg page's packet begins with marker (the codec's identification header).
bool FirstPacketIs(const std::uint8_t* bytes, std::size_t size, std::string_view marker) {
  // In an Ogg page header, offset 26 holds the segment count. The header is 27 bytes, and a
  // segment table of that many bytes follows it, so the first packet starts at 27 plus the count;
  // with one segment it starts at byte 28.
  constexpr std::size_t kSegmentCountAt = 26;
  if (size <= kSegmentCountAt) return false;
  const std::size_t packet = kSegmentCountAt + 1 + bytes[kSegmentCountAt];
  // packet may equal size, which leaves an empty tail that StartsWith rejects for any non-empty
  // marker.
  return packet <= size && StartsWith(bytes + packet, size - packet, marker);
}

// The tags Vorbis-in-WAVE writers use.
bool IsVorbisTag(std::uint16_t tag) {
  return (tag >= 0x674F && tag <= 0x6751) || (tag >= 0x676F && tag <= 0x6771);
}

std::string FormatName(std::uint16_t tag) {
  // Only these tags get a name; any other tag is shown in hex, so tag 0x1234 reads "WAVE format
  // 0x1234".
  switch (tag) {
    case 0x0002:
    case 0x0011: return "ADPCM WAVE";
    case 0x0006: return "A-law WAVE";
    case 0x0007: return "mu-law WAVE";
    case 0x0031: return "GSM WAVE";
    case 0x0050:
    case 0x0055: return "MP3 WAVE";
    default: break;
  }
  char name[32];
  std::snprintf(name, sizeof name, "WAVE format 0x%04X", static_cast<unsigned>(tag));
  // The local buffer is turned into the returned std::string before the function returns.
  return name;
}

}  // namespace

std::string SoundFaultWords::ForFileStep(int step, std::uint32_t code) {
  // A row in the step table wins over the code, so the same code can read differently at different
  // steps.
  if (const char* words = FileStepWords(step)) return words;
  // An out-of-memory code from a step without a row is reported with the too-long message.
  if (code == kMmioOutOfMemory) return ForTooLong();
  if (code == kAcmNotPossible) {
    return std::string("the sound cannot be decoded: it is damaged or in a form the engine does "
                       "not play; ") + kConvertToPcm;
  }
  // Any other unlisted step and code gets the generic advice to export the file again.
  return std::string("the sound cannot be played: ") + kExportAgain;
}

std::string SoundFaultWords::ForDeviceStep(int step, std::uint32_t code) {
  // Opening the output stream failed. Unlike the other messages, this one says the game goes on
  // silent.
  if (step == 101) {
    return "the sound output cannot be opened in the engine's form (16-bit stereo, 8000 to "
           "192000 Hz): the game goes on without sound";
  }
  // Both steps give the same empty-music sentence, whatever the code.
  if (step == 484 || step == 538) {
    return std::string("the music holds no sound to play: it is empty or damaged; ") +
           kExportAgain;
  }
  // The remaining steps are told apart only by the device's code; an unknown code means just this
  // one sound is dropped.
  switch (code) {
    case kDsOutOfMemory:
      return "there is not enough memory for the sound: shorten it or lower its rate";
    case kDsBadFormat:
    case kDsInvalidParam:
      return std::string("the sound's form cannot be played (the engine plays 16-bit mono or "
                         "stereo PCM): ") + kConvertToPcm;
    case kDsAllocated:
      return "too many sounds play at once: wait for one to end before starting more";
    default: return "the sound device failed: the game goes on without this sound";
  }
}

std::string SoundFaultWords::ForOtherFile(const std::uint8_t* bytes, std::size_t size) {
  // MP3 is recognised by an ID3 tag or by a frame sync: 0xFF followed by a byte whose top three
  // bits are set.
  if (StartsWith(bytes, size, "ID3") ||
      (size >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0)) {
    return NotSupported("MP3 in a file named .wav", kMp3ToPcm);
  }
  if (StartsWith(bytes, size, "OggS")) {
    // A Vorbis first packet means the stream itself is fine and only its name is wrong, so the
    // remedy is renaming or wrapping, not converting.
    if (FirstPacketIs(bytes, size, "\x01vorbis")) {
      return "this is an Ogg Vorbis file named .wav: name it NAME.ogg (it plays loose) or wrap "
             "it with `halcyra-tool sound wrap IN.ogg OUT.wav`";
    }
    // Any other Ogg content is named by its codec's identification header.
    return ForOggStream(bytes, size);
  }
  // FLAC and RF64 are tested after MP3 and Ogg; a file matching none of the four is called not a
  // WAVE file at all.
  if (StartsWith(bytes, size, "fLaC")) return NotSupported("FLAC", kConvertToPcm);
  if (StartsWith(bytes, size, "RF64")) return NotSupported("RF64 WAVE", kConvertToPcm);
  return std::string("this is not a WAVE file (it does not begin with \"RIFF\" and \"WAVE\"): ") +
         kConvertToPcm;
}

std::string SoundFaultWords::ForFormat(const WaveFormat& format) {
  // The tests run in order, and the first that fails names the fault: channels, then rate, then
  // the Vorbis tags, then PCM or float, then any other tag by name. For example, a 6-channel file
  // reads "a WAVE of 6 channels (the engine plays mono and stereo) is not supported: ...".
  if (format.channels < 1 || format.channels > 2) {
    return NotSupported("a WAVE of " + std::to_string(format.channels) +
                            " channels (the engine plays mono and stereo)",
                        "convert it with `sox IN -e signed -b 16 -c 2 OUT.wav`");
  }
  if (format.samplesPerSec < 1 || format.samplesPerSec > WaveFormat::kMaxSampleRate) {
    return NotSupported("a WAVE at " + std::to_string(format.samplesPerSec) + " Hz",
                        "convert it with `sox IN -e signed -b 16 -r 44100 OUT.wav`");
  }
  // A Vorbis tag reaching this point means the WAVE claims Vorbis but its data did not open as
  // Ogg, so the file is called damaged rather than unsupported.
  if (IsVorbisTag(format.formatTag)) {
    return "the WAVE file says Ogg Vorbis, but its sound data holds no Ogg stream: it is "
           "damaged; wrap the Ogg file again with `halcyra-tool sound wrap IN.ogg OUT.wav`";
  }
  const std::string bits = std::to_string(format.bitsPerSample);
  // A PCM or float tag reaching this point is refused for its bit depth, so the depth is named, as
  // in "12-bit PCM WAVE is not supported: ...".
  if (format.formatTag == WaveFormat::kPcmTag) {
    return NotSupported(bits + "-bit PCM WAVE", kConvertToPcm);
  }
  if (format.formatTag == WaveFormat::kFloatTag) {
    return NotSupported(bits + "-bit float WAVE", kConvertToPcm);
  }
  const std::string name = FormatName(format.formatTag);
  // MP3 inside a WAVE gets kMp3ToPcm; every other named format gets kConvertToPcm.
  return NotSupported(name, name == "MP3 WAVE" ? kMp3ToPcm : kConvertToPcm);
}

std::string SoundFaultWords::ForOggStream(const std::uint8_t* bytes, std::size_t size) {
  // Each test reads the first packet's identification header, and the first match names the codec.
  // Only a stream that starts with a Vorbis header but still failed is called damaged or cut off.
  if (FirstPacketIs(bytes, size, "OpusHead")) return NotSupported("Opus audio", kToOggVorbis);
  if (FirstPacketIs(bytes, size, "\x7f" "FLAC")) return NotSupported("FLAC in Ogg", kToOggVorbis);
  if (FirstPacketIs(bytes, size, "Speex")) return NotSupported("Speex audio", kToOggVorbis);
  if (!FirstPacketIs(bytes, size, "\x01vorbis")) {
    return std::string("the Ogg file holds no Vorbis audio: ") + kToOggVorbis;
  }
  return "the Ogg Vorbis stream is damaged or cut off: encode it again (`oggenc IN.wav`)";
}

std::string SoundFaultWords::ForTooLong() {
  // The size and duration in these words are literal text, not computed from a constant.
  return "the sound is too long for the engine (its decoded sound would pass 256 MB, about "
         "25 minutes of stereo): shorten it or lower its rate";
}

std::string SoundFaultWords::ForVorbisRate(long rate) {
  // The upper bound in the words comes from WaveFormat::kMaxSampleRate, so it follows that
  // constant.
  return NotSupported("an Ogg Vorbis stream at " + std::to_string(rate) +
                          " Hz (the engine plays 1 to " +
                          std::to_string(WaveFormat::kMaxSampleRate) + " Hz)",
                      "convert it with `ffmpeg -i IN -ar 44100 -c:a libvorbis OUT.ogg`");
}

std::string SoundFaultWords::ForChangingChain() {
  return NotSupported("an Ogg Vorbis file whose chained parts change their channels or rate",
                      "join them in one form with `ffmpeg -i IN -ac 2 -ar 44100 -c:a libvorbis "
                      "OUT.ogg`");
}

std::string SoundFaultWords::ForFalseLength(std::int64_t claimed, std::int64_t held) {
  // Both counts are frames: claimed 441000 and held 1000 read "claims 441000 frames but its audio
  // holds only 1000: ...".
  return "the Ogg Vorbis stream claims " + std::to_string(claimed) +
         " frames but its audio holds only " + std::to_string(held) +
         ": it is damaged; encode it again (`oggenc IN.wav`)";
}

}  // namespace halcyra
