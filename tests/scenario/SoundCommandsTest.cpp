/*
 * Runs sound statements against a game folder of generated WAVE files. Each test checks both the
 * channels' playback and what the game state records for later restoring. Music plays on channel
 * 0, and effects play on channels 2 and 6, which the tests read back as effectSound entries 0 and
 * 2. Waits are measured with the platform tick counter, so the expected durations follow from the
 * file sizes. Each script is loaded and then run with RunToEnd, whose result tells whether the run
 * reached its end or was stopped by an error.
 */
#include "scenario/SoundCommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "script/InputState.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

// Byte strings that Reported searches for in the text of the boxes the script raised.
const std::string kFileMissing =
    "\x83t\x83@\x83""C\x83\x8b\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2";
const std::string kBadParameter = "\x83p\x83\x89\x83\x81\x81[\x83^\x82\xaa\x95s\x90\xb3";

constexpr int kMusic = 0;
// Effect channel 2 is recorded in effectSound[0] and channel 6 in effectSound[2], as the tests
// below read them.
constexpr int kEffect = 2;
constexpr int kSecondEffect = 6;

// A game folder with a 4-second stereo music piece and a half-second effect, as loose files.
class SoundCommandsTest : public testing::ScriptFixture {
 protected:
  SoundCommandsTest() {
    OpenSound();
    // m1 has 44100 × 4 frames of 4 bytes each (stereo 16-bit), 705600 bytes in all: 4 seconds at
    // 176400 bytes a second.
    const std::string music((44100 * 4) * 4, '\x01');
    folder_.Write("wav/m1.wav", soundtest::PcmWave(2, 44100, 16, music, 44100 * 4));
    // s1 has 22050 mono 16-bit frames at 44100 Hz, which is half a second and sets the length of
    // every se_wait below.
    const std::string effect((22050) * 2, '\x02');
    folder_.Write("wav/s1.wav", soundtest::PcmWave(1, 44100, 16, effect, 22050));
    RegisterSoundStatements(script_);
  }
  CDSB& Channel(int index) { return (*engine_.channels)[index]; }
  std::string MusicName() const { return engine_.state->music; }
};

TEST_F(SoundCommandsTest, MusicPlaysAndOnlyLoopingMusicIsRecorded) {
  // bgm1 loops and records its name; bgm2 plays once and leaves the record empty.
  ASSERT_TRUE(Load("bgm1 m1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Channel(kMusic).IsPlaying());
  EXPECT_TRUE(Channel(kMusic).IsLooping());
  EXPECT_EQ(MusicName(), "m1");
  ASSERT_TRUE(Load("bgm_stop\r\nbgm2 m1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Channel(kMusic).IsPlaying());
  EXPECT_FALSE(Channel(kMusic).IsLooping());
  EXPECT_EQ(MusicName(), "");
}

TEST_F(SoundCommandsTest, StopAndFadeOutEndTheMusic) {
  ASSERT_TRUE(Load("bgm1 m1\r\nbgm_fo\r\n"));
  EXPECT_TRUE(RunToEnd());
  // bgm_fo starts a fade at step -2 and clears the record at once, without waiting for the fade to
  // end.
  EXPECT_EQ(Channel(kMusic).GetFadeStep(), -2);
  EXPECT_EQ(MusicName(), "");
  ASSERT_TRUE(Load("bgm1 m1\r\nbgm_stop\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_FALSE(Channel(kMusic).HasSound());
}

// Seconds count in the music's own rate and channels: m1 is 44100 Hz stereo, m2 22050 Hz mono.
TEST_F(SoundCommandsTest, MusicStartsAtItsOffset) {
  const std::string music((22050 * 4) * 2, '\x01');
  folder_.Write("wav/m2.wav", soundtest::PcmWave(1, 22050, 16, music, 22050 * 4));
  struct Case {
    const char* script;
    std::uint32_t offset;
    std::uint32_t bytesPerSecond;
  };
  // m1 runs at 176400 bytes a second, so 1.5 s is 264600 bytes. m2, mono at 22050 Hz, runs at
  // 44100 bytes a second, so 1.5 s is 66150.
  const Case cases[] = {{"bgm1_ex m1 2\r\n", 2 * 176400, 176400},
                        {"bgm2_ex m1 1.5\r\n", 264600, 176400},
                        {"bgm1_ex m2 2\r\n", 2 * 44100, 44100},
                        {"bgm m2 LOOP_NONE 1.5\r\n", 66150, 44100}};
  for (const Case& test : cases) {
    ASSERT_TRUE(Load("bgm_stop\r\n" + std::string(test.script)));
    EXPECT_TRUE(RunToEnd());
    std::uint32_t position = 0;
    ASSERT_TRUE(Channel(kMusic).GetPosition(position));
    EXPECT_GE(position, test.offset) << test.script;
    // at most a few frames of play since
    EXPECT_LT(position, test.offset + test.bytesPerSecond / 10) << test.script;
  }
}

// The same music named again plays on, whatever the length of its name up to the 63 bytes a
// script name can have.
TEST_F(SoundCommandsTest, RepeatedMusicPlaysOnWhateverTheLengthOfItsName) {
  // The name lengths run from the shortest name up to the 63-byte limit.
  for (std::size_t length : {2u, 23u, 24u, 40u, 63u}) {
    const std::string name = "m" + std::string(length - 1, 'x');
    folder_.Write("wav/" + name + ".wav", soundtest::PcmWave(2, 44100, 16,
                                                              std::string(44100 * 4 * 4, '\x01'),
                                                              44100 * 4));
    // The effect's wait lets the music play half a second before it is named again.
    ASSERT_TRUE(Load("bgm_stop\r\nbgm1 " + name + "\r\nse2 s1\r\nse_wait\r\nbgm1 " + name +
                     "\r\n"));
    EXPECT_TRUE(RunToEnd());
    std::uint32_t position = 0;
    ASSERT_TRUE(Channel(kMusic).GetPosition(position)) << length;
    // 176400 × 4 / 10 = 70560 bytes, or 0.4 s. The half-second effect wait puts a continuing piece
    // past that point, while a restarted one would sit near 0.
    EXPECT_GE(position, 176400u * 4 / 10) << "a name of " << length << " bytes restarted";
    EXPECT_EQ(MusicName(), name);
  }
}

TEST_F(SoundCommandsTest, MissingFilesAreReportedAndBadModesEndTheRun) {
  ASSERT_TRUE(Load("bgm1 nothing\r\nA=1\r\n"));
  EXPECT_TRUE(RunToEnd());
  // A missing file is reported, but the run goes on and A=1 executes.
  EXPECT_TRUE(Reported(kFileMissing));
  EXPECT_EQ(Variable('A'), 1);
  ASSERT_TRUE(Load("bgm m1 SIDEWAYS 0\r\nA=2\r\n"));
  // An unknown loop word ends the run before A=2, so A keeps its earlier 1.
  EXPECT_FALSE(RunToEnd());
  EXPECT_TRUE(Reported(kBadParameter));
  EXPECT_EQ(Variable('A'), 1);
}

// A loose Ogg Vorbis file stands in for its missing WAVE file; a broken one does not play (its
// box is the sound loader's), and neither is reported missing.
TEST_F(SoundCommandsTest, LooseOggMusicPlaysWhereItsWaveIsMissing) {
  const std::vector<std::uint8_t> stream = soundtest::EncodeVorbis(
      soundtest::Tone(440.0, 12000.0, 22050, 22050, 2), 2, 22050);
  folder_.Write("wav/song.ogg", std::string(stream.begin(), stream.end()));
  ASSERT_TRUE(Load("bgm1 song\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Channel(kMusic).IsPlaying());
  EXPECT_EQ(MusicName(), "song");
  EXPECT_TRUE(Boxes().empty());
  folder_.Write("wav/noise.ogg", "OggS and nothing Vorbis");
  // The broken stream is rejected by the loader, so the music channel stays silent, and still no
  // file-missing box is raised.
  ASSERT_TRUE(Load("bgm_stop\r\nbgm1 noise\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_FALSE(Channel(kMusic).IsPlaying());
  EXPECT_FALSE(Reported(kFileMissing));
}

TEST_F(SoundCommandsTest, EffectsPlayOnTheirChannelsAndAreRecorded) {
  ASSERT_TRUE(Load("se1 s1\r\nsex s1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Channel(kEffect).IsPlaying());
  EXPECT_TRUE(Channel(kSecondEffect).IsPlaying());
  EXPECT_STREQ(engine_.state->effectSound[0].name, "s1");
  // se1 records a loop value of 1 beside the name; sex records into entry 2 because it plays on
  // channel 6.
  EXPECT_EQ(engine_.state->effectSound[0].loop, 1);
  EXPECT_STREQ(engine_.state->effectSound[2].name, "s1");
}

TEST_F(SoundCommandsTest, EffectFadeOutDoesNothingWithEffectsSwitchedOff) {
  engine_.settings.volume.seOn = false;
  ASSERT_TRUE(Load("se1 s1\r\nse_fo\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Channel(kEffect).HasSound());
  // With effects switched off, se_fo starts no fade and leaves the sound loaded, yet it still
  // clears the record; se_stop then releases the channel.
  EXPECT_EQ(Channel(kEffect).GetFadeStep(), 0);
  EXPECT_STREQ(engine_.state->effectSound[0].name, "");
  ASSERT_TRUE(Load("se_stop\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_FALSE(Channel(kEffect).HasSound());
}

TEST_F(SoundCommandsTest, EffectWaitLastsAsLongAsTheSound) {
  ASSERT_TRUE(Load("se2 s1\r\nse_wait\r\n"));
  const std::uint32_t before = platform_.Ticks();
  EXPECT_TRUE(RunToEnd());
  const std::uint32_t waited = platform_.Ticks() - before;
  // The 500 ms sound is waited for with a margin of 20 ms below and 60 ms above.
  EXPECT_GE(waited, 480u);
  EXPECT_LE(waited, 560u);
  EXPECT_FALSE(Channel(kEffect).IsPlaying());
}

TEST_F(SoundCommandsTest, ClicksEndMusicWaitsButNotEffectWaitsUnlessClicksCancel) {
  ASSERT_TRUE(Load("bgm2 m1\r\nbgm_wait\r\n"));
  engine_.input.SetInput(kInputAdvance, true);
  const std::uint32_t before = platform_.Ticks();
  EXPECT_TRUE(RunToEnd());
  // The latched click ends the music wait within 100 ms and sets C to 1. The same click leaves the
  // effect wait running its full half second.
  EXPECT_LT(platform_.Ticks() - before, 100u);
  EXPECT_EQ(Variable('C'), 1);
  ASSERT_TRUE(Load("se2 s1\r\nse_wait\r\n"));
  engine_.input.SetInput(kInputAdvance, true);
  const std::uint32_t start = platform_.Ticks();
  EXPECT_TRUE(RunToEnd());
  EXPECT_GE(platform_.Ticks() - start, 480u);
}

TEST_F(SoundCommandsTest, FastForwardRecordsWithoutPlaying) {
  script_.SetFastForward(true);
  ASSERT_TRUE(Load("bgm1 m1\r\nse1 s1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(MusicName(), "m1");
  EXPECT_STREQ(engine_.state->effectSound[0].name, "s1");
  // Fast-forward writes both records but loads nothing into the channels.
  EXPECT_FALSE(Channel(kMusic).HasSound());
  EXPECT_FALSE(Channel(kEffect).HasSound());
}

TEST_F(SoundCommandsTest, MusicMarksItsCgFlag) {
  ASSERT_TRUE(Load("def_cg m1 F300\r\nbgm1 m1\r\n"));
  EXPECT_TRUE(RunToEnd());
  // def_cg ties the piece to F300, so playing m1 sets that flag to 1.
  EXPECT_EQ(Flag(300), 1);
}

TEST_F(SoundCommandsTest, CameraPansInEqualStepsOverItsDuration) {
  ASSERT_TRUE(Load("set_pan 0\r\npan 100\r\n"));
  const std::uint32_t before = platform_.Ticks();
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(engine_.display->GetPan(), 100);
  EXPECT_EQ(engine_.panFrames, 20);  // 0 counts as 20 and 20 is kept
  // Elapsed ticks are rounded to frames of about 17 ms; 20 pan steps should take 20 to 22 frames.
  const std::uint32_t frames = (platform_.Ticks() - before + 8) / 17;
  EXPECT_GE(frames, 20u);
  EXPECT_LE(frames, 22u);
  ASSERT_TRUE(Load("pan 110\r\n"));
  const std::uint32_t start = platform_.Ticks();
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(engine_.display->GetPan(), 110);
  // The move from 100 to 110 is only 10 pixels, so the pan is set without stepping and takes at
  // most one frame.
  EXPECT_LE(platform_.Ticks() - start, 17u);  // closer than 20 pixels: at once
}

TEST_F(SoundCommandsTest, RestoreSoundRecordsAndPlaysAtTheChannelsVolume) {
  engine_.settings.volume.bgm = 90;
  engine_.settings.volume.se = 70;
  RestoreSound(script_, kMusic, "m1", true);
  EXPECT_EQ(MusicName(), "m1");
  EXPECT_TRUE(Channel(kMusic).IsPlaying());
  EXPECT_TRUE(Channel(kMusic).IsLooping());
  // A restored channel plays at the volume set for its kind: 90 for music here, and 70 for
  // effects.
  EXPECT_EQ(Channel(kMusic).GetVolume(), 90);
  RestoreSound(script_, kSecondEffect, "s1", true);
  EXPECT_EQ(std::string(engine_.state->effectSound[2].name), "s1");
  EXPECT_EQ(engine_.state->effectSound[2].loop, 1);
  EXPECT_TRUE(Channel(kSecondEffect).IsPlaying());
  // The effect switch off gives volume 0, which releases the channel but keeps the record.
  engine_.settings.volume.seOn = false;
  RestoreSound(script_, kEffect, "s1", false);
  EXPECT_EQ(std::string(engine_.state->effectSound[0].name), "s1");
  EXPECT_FALSE(Channel(kEffect).HasSound());
  // An empty name clears the music record and releases the channel.
  RestoreSound(script_, kMusic, "", false);
  EXPECT_EQ(MusicName(), "");
  EXPECT_FALSE(Channel(kMusic).HasSound());
}

TEST_F(SoundCommandsTest, RestoredMusicStaysSilentWithMusicSwitchedOff) {
  engine_.settings.volume.bgmOn = false;
  RestoreSound(script_, kMusic, "m1", true);
  // With music switched off the sound is loaded but not started.
  EXPECT_TRUE(Channel(kMusic).HasSound());
  EXPECT_FALSE(Channel(kMusic).IsPlaying());
}

TEST_F(SoundCommandsTest, FoldingThePanMovesStandingSpritesFullyAndTheRestByAThird) {
  OpenScene();
  for (int layer = 0; layer < GameState::kLayerCount; ++layer) engine_.state->layerX[layer] = 10;
  for (int slot : {0, 10}) ASSERT_TRUE(engine_.sprites->At(slot).CreateBox(8, 8, 1, true, false));
  engine_.sprites->At(10).SetPosition(100, 5);  // standing sprite 1
  engine_.sprites->At(0).SetPosition(-100, 0);  // background
  engine_.display->SetPan(-50);
  ASSERT_TRUE(Load("calc_pan\r\n"));
  EXPECT_TRUE(RunToEnd());
  // calc_pan folds the -50 pan into the sprites and layer records and resets the pan to 0.
  EXPECT_EQ(engine_.display->GetPan(), 0);
  EXPECT_EQ(engine_.sprites->At(10).GetX(), 50);
  EXPECT_EQ(engine_.sprites->At(10).GetY(), 5);
  // The standing sprite in slot 10 moves by the full -50, from 100 to 50, and its y is untouched;
  // the background moves by -16.
  EXPECT_EQ(engine_.sprites->At(0).GetX(), -116);  // -50 / 3 is -16
  // Layers 1 to 3 take the full -50 (10 → -40); the others take a third, -16 (10 → -6).
  const int expected[] = {-6, -40, -40, -40, -6, -6, -6, -6};
  for (int layer = 0; layer < GameState::kLayerCount; ++layer) {
    EXPECT_EQ(engine_.state->layerX[layer], expected[layer]) << layer;
  }
}

}  // namespace
}  // namespace halcyra
