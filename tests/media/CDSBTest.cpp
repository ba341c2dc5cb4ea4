/*
 * Exercises the sound channel class against a null audio device whose output the tests pull frame
 * by frame and inspect. The fixture wires the device, a Vorbis decoder, settings, the channel set
 * and the per-frame upkeep together. Each test writes a WAVE file into a temporary folder, then
 * loads or streams it into one channel and plays it. It then pumps a number of device frames and
 * compares the captured interleaved stereo samples with expected levels, tones or exact sample
 * runs. Upkeep runs stand in for the game's frame loop wherever fades, voice lowering and stream
 * refills are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/CDS.h"
#include "media/CDSB.h"
#include "media/SoundChannels.h"
#include "media/SoundUpkeep.h"
#include "platform/audio/NullAudioDevice.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToneMeter.h"

namespace halcyra {
namespace {

using soundtest::DecodeVorbis;
using soundtest::EncodeVorbis;
using soundtest::PcmWave;
using soundtest::RecordingSoundReporter;
using soundtest::SampleBytes;
using soundtest::Tone;
using soundtest::VorbisWave;
using testing::Decibels;
using testing::Rms;
using testing::SideOf;
using testing::TempFolder;
using testing::ToneAmplitude;

// Picks one side out of interleaved stereo: side 0 gives the even-indexed samples and side 1 the
// odd ones, so {L0, R0, L1, R1} with side 1 gives {R0, R1}.
std::vector<std::int16_t> Side(const std::vector<std::int16_t>& frames, int side) {
  std::vector<std::int16_t> values;
  for (std::size_t i = static_cast<std::size_t>(side); i < frames.size(); i += 2) {
    values.push_back(frames[i]);
  }
  return values;
}

// Widens each sample to int before taking its absolute value, so -32768 counts as 32768 instead of
// overflowing; an empty vector gives 0.
int Peak(const std::vector<std::int16_t>& values) {
  int peak = 0;
  for (std::int16_t value : values) peak = std::max(peak, std::abs(static_cast<int>(value)));
  return peak;
}

// The table pins the mapping's edges. Volumes 0 and 1 are both -10000 (silence), while 2 is
// already -3795. Values outside 0..255 clamp, so 300 acts as 255 and -5 as 0. Pan is symmetric
// about 0: ±254 and beyond give ±10000, and 100 gives 1500.
TEST(CDSBScaleTest, VolumeAndPanBecomeHundredthsOfADecibel) {
  const std::vector<std::pair<int, int>> volumes = {
      {0, -10000}, {1, -10000}, {2, -3795}, {128, -1905}, {255, 0}, {300, 0}, {-5, -10000}};
  for (const auto& [volume, hundredths] : volumes) {
    EXPECT_EQ(CDSB::VolumeToHundredths(volume), hundredths) << "volume " << volume;
  }
  const std::vector<std::pair<int, int>> pans = {{254, 10000},   {253, 3795}, {-253, -3795},
                                                 {-254, -10000}, {0, 0},      {300, 10000},
                                                 {-300, -10000}, {100, 1500}};
  for (const auto& [pan, hundredths] : pans) {
    EXPECT_EQ(CDSB::PanToHundredths(pan), hundredths) << "pan " << pan;
  }
}

// Members are built in declaration order, which the wiring needs: the device is built on audio_
// and reporter_, the channel set on the device, decoder and settings, and the upkeep on settings
// and channels. The constructor body then loads the decoder driver and opens the device in the
// engine's own format before any test body runs.
class CDSBTest : public ::testing::Test {
 protected:
  CDSBTest() {
    vorbis_.LoadDriver();
    EXPECT_TRUE(device_.OpenDevice(CDS::kChannels, CDS::kSampleRate, CDS::kBits));
  }

  // Returns the full path of the written file, which is the form the load and stream calls take.
  std::string Write(const std::string& name, const std::string& bytes) {
    folder_.Write(name, bytes);
    return folder_.File(name);
  }

  // Clears the earlier capture first, so the result holds only this call's frames, as interleaved
  // stereo.
  std::vector<std::int16_t> Pump(std::size_t frames) {
    audio_.ClearCapture();
    audio_.PumpFrames(frames);
    return audio_.Captured();
  }

  TempFolder folder_;
  NullAudioDevice audio_;
  RecordingSoundReporter reporter_;
  CDS device_{audio_, reporter_};
  CVorbis vorbis_;
  Settings settings_;
  SoundChannels channels_{device_, nullptr, vorbis_, settings_};
  SoundUpkeep upkeep_{settings_, channels_};
};

// Each case plays the same full-scale 1 kHz mono tone for a tenth of a second and measures each
// side's peak in decibels against 32767. For example, volume 128 maps to -1905 hundredths and so
// reads -19.05 dB on both sides. Pan 254 silences the left side outright, and pan -253 leaves the
// left side whole while the right side falls to -37.95 dB.
TEST_F(CDSBTest, ToneComesOutAtTheChannelsVolumeAndPan) {
  const std::string path =
      Write("tone.wav", PcmWave(1, 44100, 16, SampleBytes(Tone(1000.0, 32767.0, 44100, 44100, 1))));
  struct Case {
    int volume;
    int pan;
    double leftDecibels;  // peak against full scale; -inf for silence
    double rightDecibels;
  };
  // Silent cases check for an exact zero peak instead, since the log of 0 would be minus infinity.
  const double silent = -INFINITY;
  const std::vector<Case> cases = {{255, 0, 0.0, 0.0},      {128, 0, -19.05, -19.05},
                                   {255, 254, silent, 0.0}, {255, -253, 0.0, -37.95},
                                   {0, 0, silent, silent},  {1, 0, silent, silent}};
  CDSB& channel = channels_[SoundChannels::kEffect];
  for (const Case& c : cases) {
    SCOPED_TRACE("volume " + std::to_string(c.volume) + " pan " + std::to_string(c.pan));
    ASSERT_TRUE(channel.LoadSound(path, CACM::kRateNormal));
    ASSERT_TRUE(channel.SetVolume(c.volume, true));
    ASSERT_TRUE(channel.SetPan(c.pan));
    EXPECT_EQ(channel.GetPanHundredths(), CDSB::PanToHundredths(c.pan));
    EXPECT_EQ(channel.GetAttenuation(), CDSB::VolumeToHundredths(c.volume));
    ASSERT_TRUE(channel.Play(false));
    const std::vector<std::int16_t> out = Pump(4410);
    for (int side = 0; side < 2; ++side) {
      const double expected = side == 0 ? c.leftDecibels : c.rightDecibels;
      const int peak = Peak(Side(out, side));
      if (std::isinf(expected)) {
        EXPECT_EQ(peak, 0) << "side " << side;
      } else {
        // A peak of 32767 reads 0 dB; the 0.1 dB tolerance absorbs the rounding of samples to
        // integers.
        EXPECT_NEAR(20.0 * std::log10(peak / 32767.0), expected, 0.1) << "side " << side;
      }
    }
    channel.Stop();
  }
  // Full volume is exactly the source.
  ASSERT_TRUE(channel.SetVolume(255, true));
  ASSERT_TRUE(channel.SetPan(0));
  ASSERT_TRUE(channel.Play(false));
  // Played again after the last case's Stop, the left side must match the first 100 source samples
  // bit for bit: full volume at centre pan changes no sample.
  EXPECT_EQ(Side(Pump(100), 0), std::vector<std::int16_t>(Tone(1000.0, 32767.0, 100, 44100, 1)));
}

// Linear interpolation once left a 22050 Hz sound's images only 5 dB under its tones; the
// band-limited converter keeps them 60 dB down, at the tone's level, for mono and stereo alike.
TEST_F(CDSBTest, OtherRatesAreConvertedWithoutImagesAndOneShotsStopAndRewind) {
  struct Case {
    int channels;
    std::uint32_t rate;
    double tone;
  };
  // The image sits at rate minus tone: 22050 - 9000 = 13050 Hz, 22050 - 3000 = 19050 Hz and 32000
  // - 12000 = 20000 Hz. Each lies below the device's 22050 Hz limit, so the meter can measure it
  // apart from the tone.
  const std::vector<Case> cases = {{1, 22050, 9000.0}, {2, 22050, 3000.0}, {1, 32000, 12000.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tone);
    // Asking for as many frames as the rate gives exactly one second of sound at the source rate.
    const std::vector<std::int16_t> tone = Tone(c.tone, 16000.0, c.rate, c.rate, c.channels);
    const std::string path = Write("slow.wav", PcmWave(static_cast<std::uint16_t>(c.channels),
                                                       c.rate, 16, SampleBytes(tone)));
    CDSB& channel = channels_[SoundChannels::kSystem];
    // Every case reuses the name slow.wav, so the channel is emptied first and each case starts
    // without the previous case's sound.
    channel.Release();
    ASSERT_TRUE(channel.LoadSound(path, CACM::kRateNormal));
    ASSERT_TRUE(channel.SetVolume(255, true));
    ASSERT_TRUE(channel.Play(false));
    // One second of sound lasts one device second, then a few milliseconds of the filter's tail.
    const std::vector<std::int16_t> out = Pump(44100 + 2205);
    // Takes left-side frames 4410 to 39690 (0.1 s to 0.9 s), clear of the start and of the
    // filter's tail.
    const std::vector<double> middle = SideOf(out, 0, 4410, 35280);
    const double image = static_cast<double>(c.rate) - c.tone;
    EXPECT_NEAR(ToneAmplitude(middle, 44100.0, c.tone), 16000.0, 200.0);
    // The image must lie more than 60 dB under the 16000 amplitude the tone keeps.
    EXPECT_LT(Decibels(ToneAmplitude(middle, 44100.0, image), 16000.0), -60.0);
    // Frames 45600 to 46305 on the right side, well after the sound and its tail, must be near
    // silent (RMS under 1).
    EXPECT_LT(Rms(SideOf(out, 1, 44100 + 1500, 705)), 1.0);
    EXPECT_FALSE(channel.IsPlaying());
    // Seeded with 1, so reading 0 proves that GetPosition wrote it and that the finished one-shot
    // rewound.
    std::uint32_t position = 1;
    ASSERT_TRUE(channel.GetPosition(position));
    EXPECT_EQ(position, 0u);
    // Played again, it starts clean and plays the same.
    ASSERT_TRUE(channel.Play(false));
    // Exact equality with the first play shows that no converter state carries over into the
    // second play.
    EXPECT_EQ(Pump(44100 + 2205), out);
  }
}

// The ramp is 100 stereo frames, left i·10 and right -i, so every frame is distinct. Over 250
// pumped frames, frame n must equal ramp frame n mod 100; frame 100, for example, must equal frame
// 0. The wrap adds no gap and no extra samples.
TEST_F(CDSBTest, LoopingWrapsToTheStart) {
  std::vector<std::int16_t> ramp;
  for (int i = 0; i < 100; ++i)
    ramp.insert(ramp.end(), {static_cast<std::int16_t>(i * 10), static_cast<std::int16_t>(-i)});
  const std::string path = Write("loop.wav", PcmWave(2, 44100, 16, SampleBytes(ramp)));
  CDSB& channel = channels_[SoundChannels::kAmbient];
  ASSERT_TRUE(channel.LoadSound(path, CACM::kRateNormal));
  ASSERT_TRUE(channel.Play(true));
  EXPECT_TRUE(channel.IsLooping());
  const std::vector<std::int16_t> out = Pump(250);
  for (std::size_t frame = 0; frame < 250; ++frame) {
    ASSERT_EQ(out[2 * frame], ramp[2 * (frame % 100)]) << frame;
    ASSERT_EQ(out[2 * frame + 1], ramp[2 * (frame % 100) + 1]) << frame;
  }
  EXPECT_TRUE(channel.IsPlaying());
}

// The source holds the samples 0 to 3999, so each captured value shows which source sample it came
// from.
TEST_F(CDSBTest, VoiceRateModeHalvesTheBufferAndDropsAlternateBlocks) {
  std::vector<std::int16_t> counting(4000);
  for (int i = 0; i < 4000; ++i)
    counting[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
  const std::string path = Write("voice.wav", PcmWave(1, 44100, 16, SampleBytes(counting)));
  CDSB& voice = channels_[SoundChannels::kVoice];
  ASSERT_TRUE(voice.LoadSound(path, CACM::kRateShortened1));
  ASSERT_TRUE(voice.SetVolume(255, true));
  ASSERT_TRUE(voice.Play(false));
  // 1500-byte blocks are 750 samples: samples 0..749, 1500..2249, 3000..3499, then the end.
  std::vector<std::int16_t> expected;
  for (int first : {0, 1500, 3000}) {
    for (int i = first; i < std::min(first + 750, 3500); ++i)
      expected.push_back(static_cast<std::int16_t>(i));
  }
  // The 100 extra frames must be zeros: once its 2000 samples are done the sound ends, and the
  // channel outputs silence.
  expected.resize(2100, 0);
  EXPECT_EQ(Side(Pump(2100), 0), expected);
}

TEST_F(CDSBTest, LoadingThePlayingSoundAgainChangesNothing) {
  const std::string path =
      Write("se.wav", PcmWave(1, 44100, 16, SampleBytes(Tone(500.0, 8000.0, 44100, 44100, 1))));
  CDSB& channel = channels_[SoundChannels::kEffect];
  ASSERT_TRUE(channel.LoadSound(path, CACM::kRateNormal));
  ASSERT_TRUE(channel.Play(false));
  Pump(4410);
  std::uint32_t before = 0;
  ASSERT_TRUE(channel.GetPosition(before));
  // The position counts bytes: 4410 mono 16-bit frames are 8820 bytes.
  EXPECT_EQ(before, 4410u * 2);
  // The path is upper-cased; the reload is still accepted and changes nothing, so the name match
  // ignores letter case.
  std::string shouted = path;
  std::transform(shouted.begin(), shouted.end(), shouted.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  EXPECT_TRUE(channel.LoadSound(shouted, CACM::kRateNormal));
  EXPECT_TRUE(channel.Play(true));  // already playing: the looping does not change either
  EXPECT_FALSE(channel.IsLooping());
  // While this sound plays, SetPosition(0) is refused, and the position check that follows shows
  // it did not move.
  EXPECT_FALSE(channel.SetPosition(0));
  std::uint32_t after = 0;
  ASSERT_TRUE(channel.GetPosition(after));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(channel.IsPlaying());
  // The stored name keeps the spelling of the first load.
  EXPECT_EQ(channel.GetName(), path);
}

// The fade starts at 100 and steps by -2 once per upkeep, so after upkeep k the level is 100 - 2k
// and the attenuation follows VolumeToHundredths of that level. Fifty upkeeps take it to 0, and
// that last upkeep frees the channel.
TEST_F(CDSBTest, FadeFromOneHundredByTwoLastsFiftyUpkeepsAndFreesTheChannel) {
  const std::string path =
      Write("fx.wav", PcmWave(1, 44100, 16, SampleBytes(Tone(500.0, 8000.0, 4410, 44100, 1))));
  CDSB& channel = channels_[SoundChannels::kEffect];
  ASSERT_TRUE(channel.LoadSound(path, CACM::kRateNormal));
  ASSERT_TRUE(channel.SetVolume(100, true));
  ASSERT_TRUE(channel.Play(true));
  channel.StartFade(100, -2);
  // The name is already empty while the sound itself plays on through the upkeeps below.
  EXPECT_EQ(channel.GetName(), "");
  for (int upkeep = 1; upkeep < 50; ++upkeep) {
    upkeep_.Run();
    ASSERT_TRUE(channel.HasSound()) << upkeep;
    ASSERT_EQ(channel.GetFadeLevel(), 100 - 2 * upkeep);
    ASSERT_EQ(channel.GetAttenuation(), CDSB::VolumeToHundredths(100 - 2 * upkeep));
  }
  EXPECT_EQ(channel.GetVolume(), 100);  // fades do not remember their levels
  // The fiftieth upkeep reaches level 0: the buffer is freed, the fade level returns to kNoFade
  // and the step to 0.
  upkeep_.Run();
  EXPECT_FALSE(channel.HasSound());
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_EQ(channel.GetFadeLevel(), CDSB::kNoFade);
  EXPECT_EQ(channel.GetFadeStep(), 0);
  // The same name loads afresh: a new buffer, stopped at its start.
  ASSERT_TRUE(channel.LoadSound(path, CACM::kRateNormal));
  EXPECT_TRUE(channel.HasSound());
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_EQ(channel.GetName(), path);
}

// A fade-out once began at the volume setting, so music lowered under a voice first jumped back
// up (7.8 dB at the default lowering); it now goes down from where it is heard.
TEST_F(CDSBTest, FadeStartsFromTheLevelTheChannelPlaysNow) {
  const std::string path =
      Write("m.wav", PcmWave(1, 44100, 16, SampleBytes(Tone(500.0, 8000.0, 4410, 44100, 1))));
  struct Case {
    int played;
    int setting;
    int start;
  };
  // The fade starts at the lower of the playing volume and the setting: 48 below 100 stays 48, and
  // 200 is capped at 100. Volume 1 starts at 0 like volume 0; both map to -10000 hundredths.
  const std::vector<Case> cases = {{48, 100, 48}, {200, 100, 100}, {0, 100, 0}, {1, 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.played);
    CDSB& channel = channels_[SoundChannels::kEffect];
    channel.Release();
    ASSERT_TRUE(channel.LoadSound(path, CACM::kRateNormal));
    ASSERT_TRUE(channel.SetVolume(c.played, false));
    channel.StartFade(c.setting, -2);
    EXPECT_EQ(channel.GetFadeLevel(), c.start);
    // One update applies one -2 step: a start of 0 frees the channel at once, and any other start
    // plays at start - 2.
    channel.Update(false);
    if (c.start == 0) {
      EXPECT_FALSE(channel.HasSound());
    } else {
      EXPECT_EQ(channel.GetAttenuation(), CDSB::VolumeToHundredths(c.start - 2));
    }
  }
}

TEST_F(CDSBTest, MusicAndEffectsGoDownWhileAVoicePlays) {
  settings_.volume.bgm = 100;
  settings_.volume.se = 90;
  settings_.volume.seX = 80;
  settings_.bgm.bgmDownRate = 2;
  // The music is two seconds of stereo Vorbis. The loop lasts one second, and the voice lasts 4410
  // frames, so it is still playing while the cases run.
  const std::vector<std::uint8_t> stream =
      EncodeVorbis(Tone(300.0, 5000.0, 88200, 44100, 2), 2, 44100);
  const std::string music = Write("m.wav", VorbisWave(stream, 2, 44100, 88200));
  const std::string loop =
      Write("l.wav", PcmWave(1, 44100, 16, SampleBytes(Tone(200.0, 5000.0, 44100, 44100, 1))));
  const std::string voice =
      Write("v.wav", PcmWave(1, 44100, 16, SampleBytes(Tone(700.0, 5000.0, 4410, 44100, 1))));
  ASSERT_TRUE(channels_[SoundChannels::kMusic].OpenStream(music));
  ASSERT_TRUE(channels_[SoundChannels::kAmbient].LoadSound(loop, CACM::kRateNormal));
  ASSERT_TRUE(channels_[SoundChannels::kSecondEffect].LoadSound(loop, CACM::kRateNormal));
  for (int channel :
       {SoundChannels::kMusic, SoundChannels::kAmbient, SoundChannels::kSecondEffect}) {
    ASSERT_TRUE(channels_[channel].Play(true));
  }
  ASSERT_TRUE(channels_[SoundChannels::kVoice].LoadSound(voice, CACM::kRateNormal));
  ASSERT_TRUE(channels_[SoundChannels::kVoice].Play(false));

  struct Case {
    const char* label;
    bool bgmDown;
    bool seXOn;
    int music;
    int ambient;
    int second;
  };
  // d = 26 x 2 = 52: music 100 - 52, ambient 90 - 52; the second group is silenced.
  const std::vector<Case> cases = {{"lowered", true, true, 48, 38, 0},
                                   {"BgmDown off", false, true, 100, 90, 0},
                                   {"SeXOn off", true, false, 48, 38, 80}};
  // Each case first restores the volumes heard without a voice, so every upkeep lowers from the
  // same starting point.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    settings_.bgm.bgmDown = c.bgmDown;
    settings_.volume.seXOn = c.seXOn;
    // Starts from the volumes of a frame without a voice.
    channels_[SoundChannels::kMusic].SetVolume(100, true);
    channels_[SoundChannels::kAmbient].SetVolume(90, true);
    channels_[SoundChannels::kSecondEffect].SetVolume(80, true);
    upkeep_.Run();
    EXPECT_EQ(channels_[SoundChannels::kMusic].GetVolume(), c.music);
    EXPECT_EQ(channels_[SoundChannels::kAmbient].GetVolume(), c.ambient);
    EXPECT_EQ(channels_[SoundChannels::kSecondEffect].GetVolume(), c.second);
  }
  // The second group is switched back on so that the restore after the voice is checked with every
  // group active.
  settings_.volume.seXOn = true;
  // The voice's 4410 frames run out within these 4420, and the next upkeep must give back every
  // setting volume.
  Pump(4410 + 10);  // the voice ends
  upkeep_.Run();
  EXPECT_EQ(channels_[SoundChannels::kMusic].GetVolume(), 100);
  EXPECT_EQ(channels_[SoundChannels::kAmbient].GetVolume(), 90);
  EXPECT_EQ(channels_[SoundChannels::kSecondEffect].GetVolume(), 80);
}

// 110250 stereo frames are 2.5 s, or 441000 bytes at 4 bytes a frame. Opening decodes the first
// second (176400 bytes), and each later update adds one more second.
TEST_F(CDSBTest, StreamGrowsOneSecondPerUpkeepAndPlaysTheWholeSound) {
  const std::vector<std::uint8_t> stream =
      EncodeVorbis(Tone(440.0, 12000.0, 110250, 44100, 2), 2, 44100);
  const std::vector<std::int16_t> reference = DecodeVorbis(stream);
  CDSB& music = channels_[SoundChannels::kMusic];
  ASSERT_TRUE(music.OpenStream(Write("bgm.wav", VorbisWave(stream, 2, 44100, 110250))));
  ASSERT_TRUE(music.SetVolume(255, true));
  EXPECT_EQ(music.GetStreamEnd(), 441000u);
  std::vector<std::uint32_t> positions = {music.GetStreamPosition()};
  ASSERT_TRUE(music.Play(false));
  std::vector<std::int16_t> played;
  for (int upkeep = 0; upkeep < 3; ++upkeep) {
    const std::vector<std::int16_t> second = Pump(44100);
    played.insert(played.end(), second.begin(), second.end());
    ASSERT_TRUE(music.Update(true));
    positions.push_back(music.GetStreamPosition());
  }
  // 176400, 352800, the last 88200 bytes; then the conversion is closed.
  EXPECT_EQ(positions, (std::vector<std::uint32_t>{176400, 352800, 441000, 0}));
  EXPECT_EQ(music.GetStreamEnd(), 0u);
  // 2.5 seconds of sound, then silence.
  std::vector<std::int16_t> expected = reference;
  // Three pumped seconds are 264600 samples; the 2.5 s decoded reference is padded with zeros to
  // that length.
  expected.resize(3 * 44100 * 2, 0);
  EXPECT_EQ(played, expected);
  // A whole stream that plays cleanly reports nothing.
  EXPECT_TRUE(reporter_.texts.empty());
}

// 22050 stereo frames are 88200 bytes, under one second, so opening decodes all of it. The first
// update finds nothing left and closes the conversion (end 0), while the sound stays loaded.
TEST_F(CDSBTest, ShortMusicIsWhollyDecodedByOpenStream) {
  const std::vector<std::uint8_t> stream =
      EncodeVorbis(Tone(440.0, 9000.0, 22050, 44100, 2), 2, 44100);
  CDSB& music = channels_[SoundChannels::kMusic];
  ASSERT_TRUE(music.OpenStream(Write("short.wav", VorbisWave(stream, 2, 44100, 22050))));
  EXPECT_EQ(music.GetStreamPosition(), 88200u);
  EXPECT_EQ(music.GetStreamEnd(), 88200u);
  ASSERT_TRUE(music.Update(true));
  EXPECT_EQ(music.GetStreamEnd(), 0u);
  EXPECT_TRUE(music.HasSound());
}

// PCM music without "fact" once could not stream at all (step 484); it now streams its data.
TEST_F(CDSBTest, PcmWithoutFactStreamsItsDataAndOnlyAnEmptySoundCannot) {
  // 50000 stereo frames are 200000 bytes. Opening reads the first 176400; after one pumped second
  // and an update, the remaining 5900 frames (23600 bytes) must follow with no sample lost or
  // repeated.
  std::vector<std::int16_t> ramp(2 * 50000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i % 4000);
  const std::string path = Write("nofact.wav", PcmWave(2, 44100, 16, SampleBytes(ramp)));
  CDSB& music = channels_[SoundChannels::kMusic];
  ASSERT_TRUE(music.OpenStream(path));
  ASSERT_TRUE(music.SetVolume(255, true));
  EXPECT_EQ(music.GetStreamEnd(), 200000u);
  EXPECT_EQ(music.GetStreamPosition(), 176400u);
  ASSERT_TRUE(music.Play(false));
  std::vector<std::int16_t> played = Pump(44100);
  ASSERT_TRUE(music.Update(true));
  const std::vector<std::int16_t> rest = Pump(5900);
  played.insert(played.end(), rest.begin(), rest.end());
  EXPECT_EQ(played, ramp);
  EXPECT_TRUE(reporter_.texts.empty());

  // A PCM file with an empty data chunk cannot open; exactly one report is made, ending with the
  // file's path on its own line.
  const std::string empty = Write("empty.wav", PcmWave(2, 44100, 16, ""));
  EXPECT_FALSE(music.OpenStream(empty));
  EXPECT_FALSE(music.HasSound());
  EXPECT_EQ(reporter_.texts,
            std::vector<std::string>{"the music holds no sound to play: it is empty or damaged; "
                                     "export it again from the sound editor\n" + empty});
}

// After the device is released every channel call returns false, and none of them reports
// anything.
TEST_F(CDSBTest, WithoutADeviceEveryOperationFailsQuietly) {
  const std::string path = Write("q.wav", PcmWave(1, 44100, 16, std::string(40, '\1'), 20));
  device_.ReleaseDevice();
  CDSB& channel = channels_[SoundChannels::kEffect];
  EXPECT_FALSE(channel.LoadSound(path, CACM::kRateNormal));
  EXPECT_FALSE(channel.OpenStream(path));
  EXPECT_FALSE(channel.Play(false));
  EXPECT_FALSE(channel.SetVolume(100, true));
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_TRUE(reporter_.texts.empty());
  // Only the attempt to reopen in mono reports, because the engine's form is 16-bit stereo.
  EXPECT_FALSE(device_.OpenDevice(1, 44100, 16));
  EXPECT_EQ(reporter_.texts,
            std::vector<std::string>{"the sound output cannot be opened in the engine's form "
                                     "(16-bit stereo, 8000 to 192000 Hz): the game goes on "
                                     "without sound"});
}

}  // namespace
}  // namespace halcyra
