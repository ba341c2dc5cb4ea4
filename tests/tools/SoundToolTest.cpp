/*
 * These tests drive halcyra-tool's sound commands through RunTool in a TempFolder. "sound" decodes
 * a file to a 16-bit PCM wave and prints its rate, channels and sample count. "sound wrap" turns
 * an Ogg file into a wave, and "arc pack" builds an archive from a folder. Expected output files
 * are built with the soundtest helpers, so the tool's samples must match the Vorbis library's
 * decoding byte for byte. Every failure must exit with status 1, print its message to stderr.txt,
 * and leave no output file behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/media/SoundTestSupport.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using soundtest::DecodeVorbis;
using soundtest::EncodeVorbis;
using soundtest::IndexedArchive;
using soundtest::PcmWave;
using soundtest::Riff;
using soundtest::SampleBytes;
using soundtest::Tone;
using soundtest::VorbisWave;
using testing::RunTool;
using testing::TempFolder;

// The printed line confirms 30000 samples at 44100 Hz in two channels. out.wav must equal a PCM
// wave of DecodeVorbis's own samples.
TEST(SoundToolTest, VorbisInWaveComesOutAsTheLibrarysPcm) {
  TempFolder folder;
  const std::vector<std::uint8_t> stream =
      EncodeVorbis(Tone(660.0, 15000.0, 30000, 44100, 2), 2, 44100);
  folder.Write("music.wav", VorbisWave(stream, 2, 44100, 30000));
  ASSERT_EQ(RunTool(folder, {"sound", folder.File("music.wav"), "--out", folder.File("out.wav")}),
            0)
      << folder.Read("stderr.txt");
  EXPECT_EQ(folder.Read("stdout.txt"), "44100 Hz 2 ch 30000 samples\n");
  EXPECT_EQ(folder.Read("out.wav"), PcmWave(2, 44100, 16, SampleBytes(DecodeVorbis(stream))));
}

// "wav\SE01.wav" with --dir is looked up as member se01.wav of game/wav.dat, despite the backslash
// and the different case.
TEST(SoundToolTest, FindsArchiveMembersAsTheGameDoes) {
  TempFolder folder;
  folder.Write(
      "game/wav.dat",
      IndexedArchive({{"se01.wav", PcmWave(1, 11025, 8, std::string("\x00\x80\xff\x40", 4))}}));
  ASSERT_EQ(RunTool(folder, {"sound", "wav\\SE01.wav", "--out", folder.File("se.wav"), "--dir",
                             folder.File("game")}),
            0)
      << folder.Read("stderr.txt");
  EXPECT_EQ(folder.Read("stdout.txt"), "11025 Hz 1 ch 4 samples\n");
  // 8-bit samples widen to 16 bits as (b − 128) × 256: 0x00 → −32768, 0x80 → 0, 0xff → 32512, 0x40
  // → −16384.
  EXPECT_EQ(folder.Read("se.wav"), PcmWave(1, 11025, 16, SampleBytes({-32768, 0, 32512, -16384})));
}

TEST(SoundToolTest, ReportsBrokenAndMissingSounds) {
  TempFolder folder;
  folder.Write("broken.wav", Riff(""));  // no "fmt "
  EXPECT_EQ(RunTool(folder, {"sound", folder.File("broken.wav"), "--out", folder.File("o.wav")}),
            1);
  EXPECT_NE(folder.Read("stderr.txt").find("Sound File Error: the WAVE file has no format chunk"),
            std::string::npos)
      << folder.Read("stderr.txt");
  // A missing input is a separate error; neither failure may create o.wav.
  EXPECT_EQ(RunTool(folder, {"sound", folder.File("none.wav"), "--out", folder.File("o.wav")}), 1);
  EXPECT_NE(folder.Read("stderr.txt").find("cannot find"), std::string::npos);
  EXPECT_FALSE(folder.Exists("o.wav"));
}

// An Ogg Vorbis file as a maker brings it: packed (stored as NAME.wav), wrapped by the tool, or
// loose in wav/ where NAME.wav is missing. Each decodes to the library's own samples.
TEST(SoundToolTest, AnOggFileReadsTheSamePackedWrappedAndLoose) {
  struct Stream {
    int channels;
    int rate;
  };
  // ".oga" is the sound theme's name for the same Ogg audio, packed and loose alike.
  enum class Way { kPacked, kPackedOga, kWrapped, kLoose, kLooseOga };
  // One mono stream at 22050 Hz and one stereo stream at 44100 Hz, each tried all five ways.
  for (const Stream& form : {Stream{1, 22050}, Stream{2, 44100}}) {
    const std::vector<std::uint8_t> stream =
        EncodeVorbis(Tone(440.0, 12000.0, 20000, form.rate, form.channels), form.channels,
                     form.rate);
    const std::string expected =
        PcmWave(static_cast<std::uint16_t>(form.channels), static_cast<std::uint32_t>(form.rate),
                16, SampleBytes(DecodeVorbis(stream)));
    for (const Way way : {Way::kPacked, Way::kPackedOga, Way::kWrapped, Way::kLoose,
                          Way::kLooseOga}) {
      TempFolder folder;
      std::filesystem::create_directories(folder.Path() / "game" / "wav");
      const std::string ogg(stream.begin(), stream.end());
      // By default the file is named by its path inside game/wav. In the loose ways only tone.ogg
      // or tone.oga exists there, so the tool must find it through the .wav name.
      std::vector<std::string> decode = {"sound", folder.File("game/wav/tone.wav"), "--out",
                                         folder.File("out.wav"), "--dir", folder.File("game")};
      if (way == Way::kPacked || way == Way::kPackedOga) {
        folder.Write(way == Way::kPacked ? "in/tone.ogg" : "in/tone.oga", ogg);
        ASSERT_EQ(RunTool(folder, {"arc", "pack", folder.File("game/wav.dat"), folder.File("in")}),
                  0)
            << folder.Read("stderr.txt");
        // Packed sounds are found as archive members, so the name becomes the game's relative
        // backslash form.
        decode[1] = "wav\\tone.wav";
      } else if (way == Way::kWrapped) {
        folder.Write("tone.ogg", ogg);
        // The wrapped wave takes the place of the missing tone.wav, so the default decode command
        // reads it.
        ASSERT_EQ(RunTool(folder, {"sound", "wrap", folder.File("tone.ogg"),
                                   folder.File("game/wav/tone.wav")}),
                  0)
            << folder.Read("stderr.txt");
      } else {
        folder.Write(way == Way::kLoose ? "game/wav/tone.ogg" : "game/wav/tone.oga", ogg);
      }
      ASSERT_EQ(RunTool(folder, decode), 0)
          << static_cast<int>(way) << " " << folder.Read("stderr.txt");
      EXPECT_EQ(folder.Read("stdout.txt"), std::to_string(form.rate) + " Hz " +
                                               std::to_string(form.channels) +
                                               " ch 20000 samples\n");
      // EXPECT_TRUE on == prints only the way on failure, not both whole wave files.
      EXPECT_TRUE(folder.Read("out.wav") == expected) << static_cast<int>(way);
    }
  }
}

TEST(SoundToolTest, ABrokenOggFileIsRefusedByName) {
  const std::vector<std::uint8_t> stream = EncodeVorbis(Tone(440.0, 12000.0, 4000, 22050, 1), 1,
                                                        22050);
  // Its pages kept, its headers overwritten; and a file that is no Ogg file at all.
  std::string damaged(stream.begin(), stream.end());
  // The 30 bytes from offset 28 become 'x'.
  damaged.replace(28, 30, std::string(30, 'x'));
  // Both cases are named by the same path: the damaged stream fails as holding no Vorbis audio,
  // and a bare RIFF/WAVE header fails as no Ogg file at all.
  const std::pair<std::string, std::string> cases[] = {
      {damaged, "in/broken.ogg: the Ogg file holds no Vorbis audio: convert it with "},
      {std::string("RIFF\0\0\0\0WAVE", 12), "in/broken.ogg: not an Ogg file"}};
  for (const auto& [bytes, words] : cases) {
    TempFolder folder;
    folder.Write("in/broken.ogg", bytes);
    EXPECT_EQ(RunTool(folder, {"sound", "wrap", folder.File("in/broken.ogg"),
                               folder.File("out.wav")}),
              1);
    EXPECT_NE(folder.Read("stderr.txt").find(words), std::string::npos)
        << folder.Read("stderr.txt");
    EXPECT_FALSE(folder.Exists("out.wav"));
    // Packing a folder that holds the bad file also fails, names that file after "cannot pack",
    // and leaves no archive.
    EXPECT_EQ(RunTool(folder, {"arc", "pack", folder.File("wav.dat"), folder.File("in")}), 1);
    EXPECT_NE(folder.Read("stderr.txt").find("cannot pack " + folder.File("in/broken.ogg")),
              std::string::npos)
        << folder.Read("stderr.txt");
    EXPECT_FALSE(folder.Exists("wav.dat"));
  }
}

// The tools refuse the Oggs the engine refuses, in its words, and write nothing for them.
TEST(SoundToolTest, OggStreamsTheEngineRefusesAreNeitherWrappedNorPacked) {
  // Each case carries a name, a stream and the engine's words; empty words mean the engine accepts
  // that stream.
  for (const soundtest::OggCase& c : soundtest::LengthAndFormOggCases()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string input = folder.File("in/" + c.name);
    folder.Write("in/" + c.name, std::string(c.stream.begin(), c.stream.end()));
    const std::vector<std::string> wrap = {"sound", "wrap", input, folder.File("out.wav")};
    const std::vector<std::string> pack = {"arc", "pack", folder.File("wav.dat"),
                                           folder.File("in")};
    // An accepted stream must both wrap and pack, producing both files.
    if (c.words.empty()) {
      EXPECT_EQ(RunTool(folder, wrap), 0) << folder.Read("stderr.txt");
      EXPECT_EQ(RunTool(folder, pack), 0) << folder.Read("stderr.txt");
      EXPECT_TRUE(folder.Exists("out.wav") && folder.Exists("wav.dat"));
      continue;
    }
    EXPECT_EQ(RunTool(folder, wrap), 1);
    // The path comes first in the message, followed by the engine's words; pack puts "cannot pack
    // " in front of the same text.
    EXPECT_NE(folder.Read("stderr.txt").find(input + ": " + c.words), std::string::npos)
        << folder.Read("stderr.txt");
    EXPECT_FALSE(folder.Exists("out.wav"));
    EXPECT_EQ(RunTool(folder, pack), 1);
    EXPECT_NE(folder.Read("stderr.txt").find("cannot pack " + input + ": " + c.words),
              std::string::npos)
        << folder.Read("stderr.txt");
    EXPECT_FALSE(folder.Exists("wav.dat"));
  }
}

}  // namespace
}  // namespace halcyra
