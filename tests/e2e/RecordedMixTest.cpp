// What a headless run plays, heard through halcyra-tool run --record-audio: music at another
// rate than the device's, lowered while a voice speaks and faded out from there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    const std::vector<std::int16_t> frames = RecordWithReports(script, input);
    // The only box is the report that the script ran to its end.
    const std::string errors = folder_.Read("stderr.txt");
    EXPECT_EQ(errors.find("message box"), errors.rfind("message box")) << errors;
    return frames;
  }

  // As Record, leaving the boxes of standard error to the caller (so a reported error does not
  // fail the run).
  std::vector<std::int16_t> RecordWithReports(const std::string& script,
                                              const std::string& input) {
    folder_.Write("game/scr/open.scr", "N\r\n" + script);
    folder_.Write("input.txt", input);
    const int code = testing::RunTool(
        folder_, {"run", folder_.File("game"), "--frames", "1200", "--input",
                  folder_.File("input.txt"), "--record-audio", folder_.File("mix.wav"),
                  "--ignore-script-errors"});
    EXPECT_EQ(code, 0) << folder_.Read("stderr.txt");
    EXPECT_NE(folder_.Read("stderr.txt").find(kEndReport), std::string::npos)
        << folder_.Read("stderr.txt");
    return RecordedFrames(folder_.Read("mix.wav"));
  }

  // The game's settings file, [Volume] keys such as "Bgm=128\r\n".
  void SetVolumeKeys(const std::string& keys) {
    folder_.Write("game/halcyra.ini", "[Volume]\r\n" + keys);
  }

  testing::TempFolder folder_;
};

TEST_F(RecordedMixTest, RecordingIsSixteenBitStereoAtTheDeviceRate) {
  folder_.Write("game/wav/tone.wav",
                PcmWave(1, 44100, 16, SampleBytes(Tone(kMusicTone, 12000.0, 44100, 44100, 1))));
  const std::vector<std::int16_t> frames = Record("bgm1 tone\r\nwait 1.1\r\n", "");
  const std::string wave = folder_.Read("mix.wav");
  ASSERT_GE(wave.size(), 44u);
  // fmt: tag 1, 2 channels, 44100 Hz, 176400 bytes a second, 4-byte frames, 16 bits.
  EXPECT_EQ(wave.substr(20, 16), std::string("\x01\x00\x02\x00\x44\xac\x00\x00\x10\xb1\x02\x00"
                                             "\x04\x00\x10\x00", 16));
  // The wait was recorded from the first step of the clock, a second at least, the music heard
  // on both sides.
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

// MIDI is music. The loudness reference: a General MIDI piano's middle C at velocity 100 peaks
// where a -12 dBFS sine of WAVE music peaks, at the same music volume.
constexpr double kMinus12Dbfs = 8230.0;
constexpr double kMiddleC = 261.63;

// The loudest sample of frames [first, first + count) on either side.
double PeakOf(const std::vector<std::int16_t>& frames, std::size_t first, std::size_t count) {
  double peak = 0.0;
  for (std::size_t i = first * 2; i < (first + count) * 2 && i < frames.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<double>(frames[i])));
  }
  return peak;
}

// The root mean square of the left side over frames [first, first + count).
double RmsOf(const std::vector<std::int16_t>& frames, std::size_t first, std::size_t count) {
  return testing::Rms(testing::SideOf(frames, 0, first, count));
}

// A held organ A4 (440 Hz), steady for five seconds.
std::string OrganNote() {
  const std::vector<std::uint8_t> note =
      MidiFileWriter::Build(480, 500000, {{0, 19}}, {{0, 4800, 0, 69, 100}});
  return std::string(note.begin(), note.end());
}

class MidiMusicTest : public RecordedMixTest {
 protected:
  MidiMusicTest() {
    const std::vector<std::uint8_t> piano =
        MidiFileWriter::Build(480, 500000, {{0, 0}}, {{0, 960, 0, 60, 100}});
    folder_.Write("game/piano.mid", std::string(piano.begin(), piano.end()));
    folder_.Write("game/organ.mid", OrganNote());
    folder_.Write("game/wav/sine.wav",
                  PcmWave(1, 44100, 16,
                          SampleBytes(Tone(kMiddleC, kMinus12Dbfs, 44100, 44100, 1))));
  }
};

TEST_F(MidiMusicTest, APianoMiddleCPeaksWithinThreeDecibelsOfAMinus12DbfsWaveSine) {
  SetVolumeKeys("Bgm=255\r\n");
  const double wave = PeakOf(Record("bgm2 sine\r\nwait 1\r\n", ""), 0, 22050);
  const double midi = PeakOf(Record("midi piano\r\nwait 1\r\n", ""), 0, 22050);
  const double difference = testing::Decibels(midi, wave);
  std::printf("WAVE sine peak %.0f (%.2f dBFS), MIDI piano C4 peak %.0f (%.2f dBFS): %+.2f dB\n",
              wave, testing::Decibels(wave, 32767.0), midi, testing::Decibels(midi, 32767.0),
              difference);
  EXPECT_GT(wave, kMinus12Dbfs * 0.95);
  EXPECT_NEAR(difference, 0.0, 3.0);
}

// Lowering Volume/Bgm lowers MIDI by as many decibels as it lowers WAVE music.
TEST_F(MidiMusicTest, TheMusicVolumeLowersMidiAsMuchAsWaveMusic) {
  const auto level = [&](const std::string& keys, const std::string& script) {
    SetVolumeKeys(keys);
    return RmsOf(Record(script + "wait 1\r\n", ""), 4410, 22050);
  };
  const double waveDrop = testing::Decibels(level("Bgm=128\r\n", "bgm2 sine\r\n"),
                                            level("Bgm=255\r\n", "bgm2 sine\r\n"));
  const double midiDrop = testing::Decibels(level("Bgm=128\r\n", "midi organ\r\n"),
                                            level("Bgm=255\r\n", "midi organ\r\n"));
  std::printf("Bgm 255 -> 128: WAVE %+.2f dB, MIDI %+.2f dB\n", waveDrop, midiDrop);
  EXPECT_LT(waveDrop, -15.0);
  EXPECT_NEAR(midiDrop, waveDrop, 0.5);
}

TEST_F(MidiMusicTest, MidiIsSilentWithTheMusicSwitchedOff) {
  SetVolumeKeys("Bgm=255\r\nBgmOn=0\r\n");
  EXPECT_LT(PeakOf(Record("midi organ\r\nwait 1\r\n", ""), 0, 44100), 1.0);
  SetVolumeKeys("Bgm=255\r\nBgmOn=1\r\n");
  EXPECT_GT(PeakOf(Record("midi organ\r\nwait 1\r\n", ""), 0, 44100), 1000.0);
}

// `midi` loops as `bgm1` does: the one-second piano note starts again at every second; `midi2`
// plays it once and then falls silent.
TEST_F(MidiMusicTest, MidiLoopsAndMidi2PlaysOnce) {
  SetVolumeKeys("Bgm=255\r\n");
  const std::vector<double> looped =
      Envelope(Record("midi piano\r\nwait 3\r\n", ""), kMiddleC);
  const std::vector<double> once = Envelope(Record("midi2 piano\r\nwait 3\r\n", ""), kMiddleC);
  ASSERT_GT(std::min(looped.size(), once.size()), 140u);
  for (std::size_t window : {2u, 52u, 102u}) {  // 40 ms into each second
    EXPECT_GT(looped[window], 500.0) << "window " << window;
  }
  EXPECT_GT(once[2], 500.0);
  for (std::size_t i = 100; i < 140; ++i) EXPECT_LT(once[i], 1.0) << "window " << i;
}

TEST_F(MidiMusicTest, BgmStopEndsMidiAtOnce) {
  SetVolumeKeys("Bgm=255\r\n");
  const std::vector<double> organ =
      Envelope(Record("midi organ\r\nwait 1\r\nbgm_stop\r\nwait 1\r\n", ""), kMusicTone);
  ASSERT_GT(organ.size(), 95u);
  EXPECT_GT(organ[25], 500.0);
  for (std::size_t i = 55; i < 95; ++i) EXPECT_LT(organ[i], 1.0) << "window " << i;
}

// How much quieter than in plain each window of changed is, in decibels: the same MIDI piece
// rendered the same way, so the instrument's own swell cancels out and the gain remains.
std::vector<double> GainAgainst(const std::vector<double>& changed,
                                const std::vector<double>& plain) {
  std::vector<double> gains;
  for (std::size_t i = 0; i < std::min(changed.size(), plain.size()); ++i) {
    gains.push_back(testing::Decibels(changed[i], plain[i]));
  }
  return gains;
}

// The fade starts at the music's level, never rises, passes through the middle and ends silent.
TEST_F(MidiMusicTest, BgmFoFadesMidiOut) {
  SetVolumeKeys("Bgm=255\r\n");
  const std::vector<double> plain =
      Envelope(Record("midi organ\r\nwait 1\r\nwait 4\r\n", ""), kMusicTone);
  const std::vector<double> faded =
      Envelope(Record("midi organ\r\nwait 1\r\nbgm_fo\r\nwait 4\r\n", ""), kMusicTone);
  const std::vector<double> gain = GainAgainst(faded, plain);
  ASSERT_GT(gain.size(), 240u);
  EXPECT_NEAR(gain[40], 0.0, 0.1);
  for (std::size_t i = 41; i < 240; ++i) EXPECT_LE(gain[i], gain[i - 1] + 0.1) << "window " << i;
  EXPECT_LT(gain[90], -3.0);
  EXPECT_GT(gain[90], -30.0);
  for (std::size_t i = 200; i < 240; ++i) EXPECT_LT(faded[i], 1.0) << "window " << i;
}

// While a voice speaks MIDI is lowered as WAVE music is (Bgm/BgmDownRate 2: 52 steps, 7.8 dB),
// and comes back after it.
TEST_F(MidiMusicTest, MidiIsLoweredUnderAVoice) {
  SetVolumeKeys("Bgm=255\r\n");
  folder_.Write("game/wav/mir9001.wav",
                PcmWave(1, 44100, 16, SampleBytes(Tone(kVoiceTone, 16000.0, 44100, 44100, 1))));
  const std::string window =
      "window 0 0 400 800 200 64 72 28 4 _Window 20 8\r\n"
      "auto_ret_off\r\n"
      "midi organ\r\n"
      "wait 1\r\n";
  const std::string line = "\x82\xa0\x82\xa2\x82\xa4\r\nwait 2\r\n";
  const std::vector<std::int16_t> spoken = Record(window + "vo mir9001\r\n" + line, "");
  const std::vector<double> gain =
      GainAgainst(Envelope(spoken, kMusicTone), Envelope(Record(window + line, ""), kMusicTone));
  const std::vector<double> voice = Envelope(spoken, kVoiceTone);
  const auto voiceStart = std::find_if(voice.begin(), voice.end(),
                                       [&](double level) { return level > 1000.0; });
  ASSERT_NE(voiceStart, voice.end());
  const std::size_t start = static_cast<std::size_t>(voiceStart - voice.begin());
  ASSERT_LT(start + 60, gain.size());
  std::printf("MIDI under a voice: %+.2f dB\n", gain[start + 10]);
  EXPECT_NEAR(gain[start - 5], 0.0, 0.1);
  EXPECT_NEAR(gain[start + 10], -7.8, 0.3);
  EXPECT_NEAR(gain[start + 60], 0.0, 0.1);
}

// A file damaged past a valid header is reported, and the MIDI before it plays on.
TEST_F(MidiMusicTest, ADamagedMidiFileIsReportedAndThePreviousMidiPlaysOn) {
  SetVolumeKeys("Bgm=255\r\n");
  const std::string organ = OrganNote();
  folder_.Write("game/broken.mid", organ.substr(0, organ.size() - 6));
  const std::vector<double> levels = Envelope(
      RecordWithReports("midi organ\r\nwait 1\r\nmidi broken\r\nwait 1\r\n", ""),
      kMusicTone);
  const std::string errors = folder_.Read("stderr.txt");
  EXPECT_NE(errors.find("MCIError"), std::string::npos) << errors;
  EXPECT_NE(errors.find("broken.mid"), std::string::npos) << errors;
  ASSERT_GT(levels.size(), 95u);
  EXPECT_GT(levels[25], 500.0);
  EXPECT_GT(levels[90], levels[25] * 0.5);
}

}  // namespace
}  // namespace halcyra
