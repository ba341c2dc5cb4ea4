#include "media/MidiPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "media/CDS.h"
#include "media/MidiFileWriter.h"
#include "platform/audio/NullAudioDevice.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/ToneMeter.h"

namespace halcyra {
namespace {

using soundtest::RecordingSoundReporter;

// As loud as General MIDI gets: every melodic channel at full volume and expression (the
// defaults) holds a six-note brass chord at velocity 127 for two seconds. Played at full volume
// it peaks far above the mix's full scale; Debian's game music comes within a few decibels of it.
std::vector<std::uint8_t> LoudestChords() {
  std::vector<MidiFileWriter::Program> programs;
  std::vector<MidiFileWriter::Note> notes;
  for (std::uint8_t channel = 0; channel < 16; ++channel) {
    if (channel == 9) continue;  // drums
    programs.push_back({channel, 61});  // brass section
    for (std::uint8_t key : {36, 43, 48, 55, 60, 64}) notes.push_back({0, 1920, channel, key, 127});
  }
  return MidiFileWriter::Build(480, 500000, programs, notes);
}

// An organ (no decay while held) plays A4 for the first half of a one-second file and D5 for the
// second half, with no rest anywhere, so any silence heard is the loop's own.
std::vector<std::uint8_t> OrganA4ThenD5() {
  return MidiFileWriter::Build(480, 500000, {{0, 19}},
                               {{0, 480, 0, 69, 100}, {480, 480, 0, 74, 100}});
}

// The longest stretch in frames [first, last) of one side whose 1 ms pieces are all near silent.
std::size_t LongestSilence(const std::vector<std::int16_t>& stereo, std::size_t first,
                           std::size_t last) {
  constexpr std::size_t kPiece = 44;
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::size_t at = first; at + kPiece <= last; at += kPiece) {
    run = testing::Rms(testing::SideOf(stereo, 0, at, kPiece)) < 100.0 ? run + kPiece : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

int PeakOf(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t sample : samples) peak = std::max(peak, std::abs(int{sample}));
  return peak;
}

// One note, A4 (440 Hz), on a flute (few overtones) for half a second at 120 beats a minute.
std::vector<std::uint8_t> FluteA4() {
  return MidiFileWriter::Build(480, 500000, {{0, 73}}, {{0, 480, 0, 69, 110}});
}

class MidiPlayerTest : public ::testing::Test {
 protected:
  MidiPlayerTest() { EXPECT_TRUE(device_.OpenDevice(CDS::kChannels, CDS::kSampleRate, CDS::kBits)); }

  MidiPlayer::Result Start(const std::vector<std::uint8_t>& file, const std::string& soundFont,
                           bool loop = false) {
    error_.clear();
    return device_.Midi().Start(file.data(), file.size(), loop, soundFont, error_);
  }

  std::vector<std::int16_t> Pump(std::size_t frames) {
    audio_.ClearCapture();
    audio_.PumpFrames(frames);
    return audio_.Captured();
  }

  NullAudioDevice audio_;
  RecordingSoundReporter reporter_;
  CDS device_{audio_, reporter_};
  std::string error_;
  const std::string soundFont_ = Settings().midi.soundFont;
};

// The note is synthesized into the mix with its fundamental at 440 Hz, stronger than any other
// semitone around it, and the file ends by itself once the note has played.
TEST_F(MidiPlayerTest, NotePlaysAtItsPitchAndTheFilePlaysToItsEnd) {
  ASSERT_EQ(Start(FluteA4(), soundFont_), MidiPlayer::Result::kStarted) << error_;
  EXPECT_TRUE(device_.Midi().IsPlaying());
  const std::vector<std::int16_t> note = Pump(22050);
  const std::vector<double> middle = testing::SideOf(note, 0, 4410, 13230);
  const double fundamental = testing::ToneAmplitude(middle, 44100.0, 440.0);
  EXPECT_GT(fundamental, 300.0);
  for (double other : {415.3, 466.2, 220.0, 349.2, 523.3}) {
    EXPECT_LT(testing::ToneAmplitude(middle, 44100.0, other), fundamental / 4) << other;
  }
  Pump(44100);
  EXPECT_FALSE(device_.Midi().IsPlaying());
  // Its release has died away: silence.
  EXPECT_LT(testing::Rms(testing::SideOf(Pump(4410), 0, 0, 4410)), 1.0);
}

// The limiter holds the loudest music under the ceiling at every volume, yet it stays loud (it
// does not silence what it limits).
TEST_F(MidiPlayerTest, LoudestMusicNeverReachesFullScaleAtAnyVolume) {
  // At volume 60 (-28.35 dB) the limiter is idle; at full volume, unlimited, the chords would
  // peak 26 times as high: past full scale.
  ASSERT_EQ(Start(LoudestChords(), soundFont_), MidiPlayer::Result::kStarted) << error_;
  device_.Midi().SetVolume(60);
  const int quietPeak = PeakOf(Pump(88200));
  EXPECT_LT(quietPeak, static_cast<int>(MidiPlayer::kCeiling));
  EXPECT_GT(quietPeak * 26, 32767);
  for (int volume : {255, 200, 150}) {
    ASSERT_EQ(Start(LoudestChords(), soundFont_), MidiPlayer::Result::kStarted) << error_;
    device_.Midi().SetVolume(volume);
    const std::vector<std::int16_t> music = Pump(88200);
    const int peak = PeakOf(music);
    EXPECT_LE(peak, static_cast<int>(MidiPlayer::kCeiling)) << volume;
    EXPECT_GT(peak, static_cast<int>(MidiPlayer::kCeiling) * 9 / 10) << volume;
  }
}

// Under the ceiling the limiter changes nothing: the flute's level follows the volume scale
// exactly (19.05 dB from 255 to 128), as WAVE music does.
TEST_F(MidiPlayerTest, QuietMusicPassesTheLimiterUnchanged) {
  std::vector<double> levels;
  for (int volume : {255, 128}) {
    ASSERT_EQ(Start(FluteA4(), soundFont_), MidiPlayer::Result::kStarted) << error_;
    device_.Midi().SetVolume(volume);
    const std::vector<std::int16_t> note = Pump(22050);
    levels.push_back(testing::ToneAmplitude(testing::SideOf(note, 0, 4410, 13230), 44100.0, 440.0));
  }
  EXPECT_NEAR(testing::Decibels(levels[1], levels[0]), -19.05, 0.1);
}

// A looping piece comes back to its start (A4 again after D5) without a gap a listener would
// hear, and it goes on playing; played once it ends.
TEST_F(MidiPlayerTest, LoopingPieceStartsAgainWithoutAGap) {
  ASSERT_EQ(Start(OrganA4ThenD5(), soundFont_, true), MidiPlayer::Result::kStarted) << error_;
  const std::vector<std::int16_t> music = Pump(44100 * 5 / 2);
  const auto tone = [&](std::size_t first, double frequency) {
    return testing::ToneAmplitude(testing::SideOf(music, 0, first, 8820), 44100.0, frequency);
  };
  // Second pass: A4 from 1.0 s, D5 from 1.5 s; third: A4 from 2.0 s.
  for (std::size_t start : {48510u, 90405u}) {
    EXPECT_GT(tone(start, 440.0), 4 * tone(start, 587.3)) << start;
  }
  EXPECT_GT(tone(70560, 587.3), 4 * tone(70560, 440.0));
  EXPECT_LE(LongestSilence(music, 2205, music.size() / 2), 882u);  // 20 ms
  EXPECT_TRUE(device_.Midi().IsPlaying());

  ASSERT_EQ(Start(OrganA4ThenD5(), soundFont_, false), MidiPlayer::Result::kStarted) << error_;
  Pump(44100 * 2);
  EXPECT_FALSE(device_.Midi().IsPlaying());
}

TEST_F(MidiPlayerTest, MissingSoundFontIsToldOnceAndMidiStaysSilent) {
  const std::string missing = "/nonexistent/halcyra-test.sf2";
  EXPECT_EQ(Start(FluteA4(), missing), MidiPlayer::Result::kNoSoundFont);
  EXPECT_NE(error_.find(missing), std::string::npos) << error_;
  EXPECT_EQ(Start(FluteA4(), missing), MidiPlayer::Result::kStillNoSoundFont);
  EXPECT_FALSE(device_.Midi().IsPlaying());
  EXPECT_LT(testing::Rms(testing::SideOf(Pump(4410), 0, 0, 4410)), 1.0);
}

TEST_F(MidiPlayerTest, BytesThatAreNoMidiFileAreRefusedAndTheMusicGoesOn) {
  ASSERT_EQ(Start(FluteA4(), soundFont_), MidiPlayer::Result::kStarted) << error_;
  const std::vector<std::vector<std::uint8_t>> broken = {
      {}, {'M', 'T', 'h', 'd'}, std::vector<std::uint8_t>(64, 0x42)};
  for (const std::vector<std::uint8_t>& file : broken) {
    EXPECT_EQ(Start(file, soundFont_), MidiPlayer::Result::kBadFile) << file.size();
    EXPECT_FALSE(error_.empty());
  }
  EXPECT_TRUE(device_.Midi().IsPlaying());
}

}  // namespace
}  // namespace halcyra
