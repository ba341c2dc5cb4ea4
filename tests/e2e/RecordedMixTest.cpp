// What a headless run plays, heard through halcyra-tool run --record-audio: music at another
// rate than the device's, lowered while a voice speaks and faded out from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "media/MidiFileWriter.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/DemoTitle.h"
#include "tests/support/MovieFixtures.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToneMeter.h"

namespace halcyra {
namespace {

using soundtest::PcmWave;
using soundtest::SampleBytes;
using soundtest::SamplesOf;
using soundtest::Tone;

const std::filesystem::path kDemo =
    std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";
constexpr double kRate = 44100.0;
constexpr std::size_t kWindowFrames = 882;  // 20 ms
constexpr double kMusicTone = 440.0;
constexpr double kVoiceTone = 1000.0;
constexpr char kEndReport[] = "\xE6\x9C\x80\xE5\xBE\x8C\xE3\x81\xBE\xE3\x81\xA7";  // 最後まで

// The frames of a 16-bit stereo PCM WAVE's "data" chunk; empty when the file is not one.
std::vector<std::int16_t> RecordedFrames(const std::string& wave) {
  const std::size_t data = wave.find("data", 12);
  if (wave.size() < 44 || wave.compare(0, 4, "RIFF") != 0 || data == std::string::npos) return {};
  return SamplesOf(std::string_view(wave).substr(data + 8));
}

// The amplitude of a tone on the left side in each 20 ms window of the recording.
std::vector<double> Envelope(const std::vector<std::int16_t>& frames, double tone) {
  std::vector<double> levels;
  for (std::size_t first = 0; (first + kWindowFrames) * 2 <= frames.size();
       first += kWindowFrames) {
    levels.push_back(testing::ToneAmplitude(testing::SideOf(frames, 0, first, kWindowFrames),
                                            kRate, tone));
  }
  return levels;
}

class RecordedMixTest : public ::testing::Test {
 protected:
  RecordedMixTest() {
    std::filesystem::copy(kDemo, folder_.Path() / "game",
                          std::filesystem::copy_options::recursive);
  }

  // Runs the game with the script as its opening and returns the recorded frames.
  std::vector<std::int16_t> Record(const std::string& script, const std::string& input) {
    folder_.Write("game/scr/open.scr", "N\r\n" + script);
    folder_.Write("input.txt", input);
    const int code = testing::RunTool(
        folder_, {"run", folder_.File("game"), "--frames", "1200", "--input",
                  folder_.File("input.txt"), "--record-audio", folder_.File("mix.wav")});
    EXPECT_EQ(code, 0) << folder_.Read("stderr.txt");
    // The only box is the report that the script ran to its end.
    const std::string errors = folder_.Read("stderr.txt");
    EXPECT_EQ(errors.find("message box"), errors.rfind("message box")) << errors;
    EXPECT_NE(errors.find(kEndReport), std::string::npos) << errors;
    return RecordedFrames(folder_.Read("mix.wav"));
  }

  testing::TempFolder folder_;
};

TEST_F(RecordedMixTest, RecordingIsSixteenBitStereoAtTheDeviceRate) {
  folder_.Write("game/wav/tone.wav",
                PcmWave(1, 44100, 16, SampleBytes(Tone(kMusicTone, 12000.0, 44100, 44100, 1))));
  const std::vector<std::int16_t> frames = Record("bgm1 tone\r\nwait 1\r\n", "");
  const std::string wave = folder_.Read("mix.wav");
  ASSERT_GE(wave.size(), 44u);
  // fmt: tag 1, 2 channels, 44100 Hz, 176400 bytes a second, 4-byte frames, 16 bits.
  EXPECT_EQ(wave.substr(20, 16), std::string("\x01\x00\x02\x00\x44\xac\x00\x00\x10\xb1\x02\x00"
                                             "\x04\x00\x10\x00", 16));
  // The whole second of the wait was recorded, the music heard on both sides.
  ASSERT_GE(frames.size(), 2u * 44100);
  const double left = testing::ToneAmplitude(testing::SideOf(frames, 0, 11025, 22050), kRate,
                                             kMusicTone);
  const double right = testing::ToneAmplitude(testing::SideOf(frames, 1, 11025, 22050), kRate,
                                              kMusicTone);
  EXPECT_GT(left, 500.0);
  EXPECT_NEAR(left, right, 1.0);
}

// The music (22050 Hz, so it goes through the rate converter) plays, is lowered while the voice
// speaks, and bgm_fo during the voice fades it from the lowered level: no window of the fade is
// louder than the one before it. The fade once began at the setting's level, a 7.8 dB jump.
TEST_F(RecordedMixTest, MusicIsLoweredUnderAVoiceAndFadesFromThereWithoutAJump) {
  folder_.Write("game/wav/music.wav",
                PcmWave(1, 22050, 16, SampleBytes(Tone(kMusicTone, 16000.0, 22050, 22050, 1))));
  folder_.Write("game/wav/mir9001.wav",
                PcmWave(1, 44100, 16, SampleBytes(Tone(kVoiceTone, 16000.0, 88200, 44100, 1))));
  const std::string script =
      "window 0 0 400 800 200 64 72 28 4 _Window 20 8\r\n"
      "auto_ret_off\r\n"
      "bgm1 music\r\n"
      "wait 1\r\n"
      "vo mir9001\r\n"
      "\x82\xa0\x82\xa2\x82\xa4\r\n"
      "key\r\n"
      "bgm_fo\r\n"
      "wait 3\r\n";
  const std::vector<std::int16_t> frames = Record(script, "wait click 400 300\n");
  const std::vector<double> music = Envelope(frames, kMusicTone);
  const std::vector<double> voice = Envelope(frames, kVoiceTone);
  ASSERT_GT(music.size(), 150u);
  // The first second: music alone.
  const double full = music[25];
  EXPECT_GT(full, 500.0);
  EXPECT_LT(voice[25], full / 100.0);
  // The voice starts after the wait; the music is lowered while it plays.
  const auto voiceStart = std::find_if(voice.begin(), voice.end(),
                                       [&](double level) { return level > full / 4; });
  ASSERT_NE(voiceStart, voice.end()) << "loudest voice window "
                                     << *std::max_element(voice.begin(), voice.end());
  const std::size_t start = static_cast<std::size_t>(voiceStart - voice.begin());
  ASSERT_LT(start + 10, music.size());
  EXPECT_LT(testing::Decibels(music[start + 5], full), -3.0);
  // From there on the music never gets louder and ends in silence.
  for (std::size_t i = start + 1; i < music.size(); ++i) {
    EXPECT_LE(music[i], music[i - 1] * 1.05 + 1.0) << "window " << i;
  }
  EXPECT_LT(music.back(), 1.0);
}

// The demo's opening as written: every line has its voice statement, half of them right after a
// line wait. Each of the six voices (replaced by a tone of its own) is heard while its line
// shows, and none twice.
TEST_F(RecordedMixTest, DemoOpeningPlaysEveryLinesVoiceOnce) {
  struct Voice {
    const char* name;
    double tone;
  };
  constexpr Voice kVoices[] = {{"mir0001", 520.0}, {"mir0002", 640.0}, {"nar0001", 760.0},
                               {"nar0002", 880.0}, {"mir0003", 1000.0}, {"mir0004", 1120.0}};
  for (const Voice& voice : kVoices) {
    folder_.Write(std::string("game/wav/") + voice.name + ".wav",
                  PcmWave(1, 44100, 16, SampleBytes(Tone(voice.tone, 16000.0, 8820, 44100, 1))));
  }
  // Without the opening movie (as the other demo runs), and with the title's and the opening's
  // music kept quiet, only the voices sound.
  std::filesystem::remove(folder_.Path() / "game/opening.mpg");
  for (const char* music : {"game/wav/bgm00.wav", "game/wav/theme.wav"}) {
    folder_.Write(music, PcmWave(1, 44100, 16, SampleBytes(Tone(kMusicTone, 0.0, 4410, 44100, 1))));
  }
  // Each line waits half a second before the click that moves on (the pointer moves to reach
  // the wait), so every voice plays out; the sixth line is left waiting.
  std::string input = testing::kPassDemoTitle;
  for (int line = 0; line < 5; ++line) {
    input += "wait move 40" + std::to_string(line) + " 300\n+30 click 400 300\n";
  }
  folder_.Write("input.txt", input);
  ASSERT_EQ(testing::RunTool(folder_, {"run", folder_.File("game"), "--frames", "900", "--input",
                                       folder_.File("input.txt"), "--record-audio",
                                       folder_.File("mix.wav")}),
            0)
      << folder_.Read("stderr.txt");
  const std::vector<std::int16_t> frames = RecordedFrames(folder_.Read("mix.wav"));
  std::size_t previousStart = 0;
  for (const Voice& voice : kVoices) {
    const std::vector<double> level = Envelope(frames, voice.tone);
    const auto loud = [](double amplitude) { return amplitude > 500.0; };
    const auto start = std::find_if(level.begin(), level.end(), loud);
    ASSERT_NE(start, level.end()) << voice.name << " never heard";
    // A fifth of a second long: heard in at most eleven windows, so once.
    const auto heard = std::count_if(level.begin(), level.end(), loud);
    EXPECT_LE(heard, 11) << voice.name;
    const auto at = static_cast<std::size_t>(start - level.begin());
    EXPECT_GT(at, previousStart) << voice.name << " not after the line before it";
    previousStart = at;
  }
}

// A MIDI note (A4 on a flute) is heard at 440 Hz, then a movie's 700 Hz tone comes through the
// mix while its pictures play.
TEST_F(RecordedMixTest, MidiNoteAndMovieSoundAreHeardAtTheirPitch) {
  const std::vector<std::uint8_t> note =
      MidiFileWriter::Build(480, 500000, {{0, 73}}, {{0, 480, 0, 69, 110}});
  folder_.Write("game/note.mid", std::string(note.begin(), note.end()));
  ASSERT_TRUE(testing::WriteTestMovie(folder_.File("game/test.mpg"), 25, 700.0));
  const std::vector<std::int16_t> frames =
      Record("midi note\r\nwait 1\r\nmovie test\r\n", "");
  ASSERT_GT(frames.size(), 2u * 88200);
  const auto level = [&](std::size_t first, double tone) {
    return testing::ToneAmplitude(testing::SideOf(frames, 0, first, 13230), kRate, tone);
  };
  EXPECT_GT(level(4410, 440.0), 300.0);
  EXPECT_GT(level(4410, 440.0), 10 * level(4410, 700.0));
  EXPECT_GT(level(4410, 440.0), 4 * level(4410, 466.2));  // not a semitone off
  EXPECT_GT(level(57330, 700.0), 5000.0);
  EXPECT_GT(level(57330, 700.0), 10 * level(57330, 440.0));
}

}  // namespace
}  // namespace halcyra
