#include "media/MidiPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// One note, A4 (440 Hz), on a flute (few overtones) for half a second at 120 beats a minute.
std::vector<std::uint8_t> FluteA4() {
  return MidiFileWriter::Build(480, 500000, {{0, 73}}, {{0, 480, 0, 69, 110}});
}

class MidiPlayerTest : public ::testing::Test {
 protected:
  MidiPlayerTest() { EXPECT_TRUE(device_.OpenDevice(CDS::kChannels, CDS::kSampleRate, CDS::kBits)); }

  MidiPlayer::Result Start(const std::vector<std::uint8_t>& file, const std::string& soundFont) {
    error_.clear();
    return device_.Midi().Start(file.data(), file.size(), soundFont, error_);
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
