#include "media/SoundFileCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/media/SoundTestSupport.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using soundtest::Chunk;
using soundtest::FormatBody;
using soundtest::PcmWave;
using soundtest::Riff;

std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(HALCYRA_SOURCE_DIR) + "/tests/fixtures/media/" + name,
                     std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Files as sox and ffmpeg write them (tests/fixtures/media/make-fixtures.sh), and a few made
// here: each is opened as the game opens it, and the refused ones are refused in words that say
// what the file is and what to do, never in a bare code.
TEST(SoundFileCheckTest, RefusedSoundsAreNamedInWordsWithWhatToDo) {
  struct Case {
    const char* file;  // written in the game folder
    std::string bytes;
    const char* asked;  // the game path the script names
    const char* words;  // empty: the sound plays
  };
  const Case cases[] = {
      {"wav/pipe.wav", ReadFixture("ffmpeg-pipe.wav"), "wav/pipe.wav", ""},
      {"wav/theme.oga", ReadFixture("tone.oga"), "wav/theme.wav", ""},
      {"wav/adpcm.wav", ReadFixture("adpcm.wav"), "wav/adpcm.wav",
       "ADPCM WAVE is not supported: convert it with `sox IN -e signed -b 16 OUT.wav`"},
      {"wav/opus.ogg", ReadFixture("opus.ogg"), "wav/opus.wav",
       "Opus audio is not supported: convert it with `ffmpeg -i IN -c:a libvorbis OUT.ogg`"},
      {"wav/renamed.wav", ReadFixture("opus.ogg"), "wav/renamed.wav",
       "Opus audio is not supported: convert it with `ffmpeg -i IN -c:a libvorbis OUT.ogg`"},
      {"wav/mp3.wav", ReadFixture("mp3-named.wav"), "wav/mp3.wav",
       "MP3 in a file named .wav is not supported: convert it with "
       "`ffmpeg -i IN -c:a pcm_s16le OUT.wav`"},
      {"wav/six.wav", PcmWave(6, 44100, 16, std::string(24, '\0')), "wav/six.wav",
       "a WAVE of 6 channels (the engine plays mono and stereo) is not supported: convert it "
       "with `sox IN -e signed -b 16 -c 2 OUT.wav`"},
      {"wav/twelve.wav", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 12)) + Chunk("data", "ab")),
       "wav/twelve.wav",
       "12-bit PCM WAVE is not supported: convert it with `sox IN -e signed -b 16 OUT.wav`"},
      {"wav/cut.wav", "RIFF", "wav/cut.wav",
       "the file is too short to be a WAVE file: it is empty or cut off; export it again from "
       "the sound editor"},
      {"wav/nodata.wav", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16))), "wav/nodata.wav",
       "the WAVE file has no sound data (\"data\" chunk), or it is cut off: export it again "
       "from the sound editor"},
  };
  testing::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    folder.Write(c.file, c.bytes);
    std::string reason;
    const std::string asked = folder.File(c.asked);
    const bool playable = SoundFileCheck::Playable(asked, nullptr, reason);
    if (std::string(c.words).empty()) {
      EXPECT_TRUE(playable) << reason;
      continue;
    }
    EXPECT_FALSE(playable);
    const std::string shown = std::string(c.file).find(".wav") != std::string::npos
                                  ? asked
                                  : folder.File(c.file);
    EXPECT_EQ(reason, std::string(c.words) + "\n" + shown);
  }
  std::string reason;
  EXPECT_FALSE(SoundFileCheck::Playable(folder.File("wav/none.wav"), nullptr, reason));
  EXPECT_EQ(reason, "not found");
}

// A stream's stated length, rate and chained parts are checked before any memory is asked for
// its sound: loose as NAME.ogg, and wrapped by hand in a WAVE of the stream's encoded form without
// "fact" (the stream's own length counts), as an archive may hold it.
TEST(SoundFileCheckTest, OggStreamsTheEngineCannotHoldAreRefusedWithTheReason) {
  testing::TempFolder folder;
  for (const soundtest::OggCase& c : soundtest::LengthAndFormOggCases()) {
    SCOPED_TRACE(c.name);
    const std::string stem = c.name.substr(0, c.name.size() - 4);
    folder.Write("wav/" + c.name, std::string(c.stream.begin(), c.stream.end()));
    folder.Write("wrapped/" + stem + ".wav",
                 soundtest::VorbisWave(c.stream, c.firstChannels, c.firstRate, 0));
    for (const std::string& asked : {folder.File("wav/" + stem + ".wav"),
                                     folder.File("wrapped/" + stem + ".wav")}) {
      SCOPED_TRACE(asked);
      std::string reason;
      const bool playable = SoundFileCheck::Playable(asked, nullptr, reason);
      EXPECT_EQ(playable, c.words.empty()) << reason;
      EXPECT_EQ(reason.substr(0, c.words.size()), c.words);
      EXPECT_EQ(reason.empty(), c.words.empty()) << reason;
    }
  }
}

}  // namespace
}  // namespace halcyra
