#include "scenario/MediaCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "media/MidiFileWriter.h"
#include "media/MidiPlayer.h"
#include "scenario/SoundCommands.h"
#include "script/InputState.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/support/MovieFixtures.h"
#include "tests/support/ScriptFixture.h"

namespace halcyra {
namespace {

const std::string kFileMissing =
    "\x83t\x83@\x83""C\x83\x8b\x82\xaa\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2";
const std::string kMciError = "\x82\x6c\x82\x62\x82\x68\x83\x47\x83\x89\x81\x5b";

TEST(MoviePathTest, MpgIsAppendedOnlyToANameWithoutADot) {
  const std::pair<const char*, const char*> cases[] = {{"op", "op.mpg"},
                                                       {"op.avi", "op.avi"},
                                                       {"movie\\op", "movie\\op.mpg"},
                                                       {"a.b", "a.b"},
                                                       {"op.", "op."}};
  for (const auto& [name, path] : cases) EXPECT_EQ(MoviePath(name), path) << name;
}

// A game folder with looping music and an effect as loose files.
class MediaCommandsTest : public testing::ScriptFixture {
 protected:
  MediaCommandsTest() {
    OpenSound();
    folder_.Write("wav/m1.wav", soundtest::PcmWave(2, 44100, 16, std::string(44100 * 4, '\1')));
    folder_.Write("wav/s1.wav", soundtest::PcmWave(1, 44100, 16, std::string(44100, '\2')));
    RegisterSoundStatements(script_);
    RegisterMediaStatements(script_);
  }
  CDSB& Channel(int index) { return (*engine_.channels)[index]; }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const MessageBoxRecord& box : platform_.MessageBoxes()) {
      captions.push_back(box.request.caption);
    }
    return captions;
  }
};

// With movies off, `movie` does nothing at all: the music is not even stopped.
TEST_F(MediaCommandsTest, MovieSettingZeroDoesNothingNotEvenStoppingTheMusic) {
  ASSERT_TRUE(testing::WriteTestMovie(folder_.File("op.mpg"), 3, 0));
  engine_.settings.movie.play = 0;
  const std::uint32_t before = platform_.Ticks();
  ASSERT_TRUE(Load("bgm1 m1\r\nmovie op\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Channel(SoundChannels::kMusic).IsPlaying());
  EXPECT_EQ(std::string(engine_.state->music), "m1");
  EXPECT_EQ(platform_.Ticks(), before);
  EXPECT_TRUE(Boxes().empty());
}

// A missing movie is passed over silently and changes nothing either.
TEST_F(MediaCommandsTest, MissingMovieIsPassedOverSilently) {
  ASSERT_TRUE(Load("bgm1 m1\r\nmovie op\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Channel(SoundChannels::kMusic).IsPlaying());
  EXPECT_TRUE(Boxes().empty());
}

// Both player settings use our player; a file it cannot read is reported with the library's
// reason, and the statements after it run. Each setting plays a file of its own: the same box
// again in a run goes to standard error only.
TEST_F(MediaCommandsTest, UnreadableMovieIsReportedAndTheScriptGoesOn) {
  std::vector<std::string> captions;
  for (int play : {1, 2}) {
    SCOPED_TRACE(play);
    const std::string movie = "op" + std::to_string(play);
    folder_.Write(movie + ".mpg", std::string(3000, 'x'));
    engine_.settings.movie.play = play;
    ASSERT_TRUE(Load("bgm1 m1\r\nmovie " + movie + "\r\nse2 s1\r\nA=5\r\n"));
    EXPECT_TRUE(RunToEnd());
    captions.push_back("MCIError (9747)");
    EXPECT_EQ(Captions(), captions);
    EXPECT_NE(Boxes().back().find(kMciError + " " + movie + ".mpg\n"), std::string::npos) << Boxes().back();
    EXPECT_EQ(Variable('A'), 5);
    EXPECT_TRUE(Channel(SoundChannels::kEffect).IsPlaying());
    // The music stopped for the movie and is not restarted.
    EXPECT_FALSE(Channel(SoundChannels::kMusic).HasSound());
    EXPECT_EQ(std::string(engine_.state->music), "");
  }
}

// The movie plays to its end on the clock; a click ends it at once and is used up by it.
TEST_F(MediaCommandsTest, MoviePlaysToItsEndOrUntilAClickThatItUsesUp) {
  ASSERT_TRUE(testing::WriteTestMovie(folder_.File("op.mpg"), 25, 500.0));  // one second
  std::uint32_t start = platform_.Ticks();
  ASSERT_TRUE(Load("movie op\r\nA=1\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_GE(platform_.Ticks() - start, 960u);
  EXPECT_LT(platform_.Ticks() - start, 1400u);
  EXPECT_EQ(Variable('A'), 1);

  int polls = 0;
  host_.onPoll = [&] {
    if (++polls == 10) engine_.input.SetInput(kInputAdvance, true);
  };
  start = platform_.Ticks();
  ASSERT_TRUE(Load("movie op\r\nA=2\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_LT(platform_.Ticks() - start, 300u);
  EXPECT_FALSE(engine_.input.IsLatched(kInputAdvance));
  EXPECT_EQ(Variable('A'), 2);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MediaCommandsTest, MissingMidiFileIsReportedAsMissing) {
  ASSERT_TRUE(Load("midi song\r\nA=3\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_TRUE(Reported(kFileMissing + " song.mid"));
  EXPECT_EQ(Variable('A'), 3);
}

// A missing soundfont is reported once however many pieces the script starts; a broken MIDI file
// is reported every time, and neither ends the game.
TEST_F(MediaCommandsTest, MidiFaultsAreReportedAndTheScriptGoesOn) {
  const std::vector<std::uint8_t> piece = MidiFileWriter::Build(480, 500000, {}, {{0, 240}});
  folder_.Write("song.mid", std::string(piece.begin(), piece.end()));
  folder_.Write("bad.mid", "not a MIDI file at all");
  engine_.settings.midi.soundFont = folder_.File("none.sf2");
  ASSERT_TRUE(Load("midi song\r\nmidi song\r\nA=4\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Captions(), std::vector<std::string>{"MCIError (9872)"});
  EXPECT_EQ(Variable('A'), 4);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("none.sf2"), std::string::npos) << Boxes()[0];

  engine_.settings.midi.soundFont = Settings().midi.soundFont;
  ASSERT_TRUE(Load("midi bad\r\nmidi song\r\nA=5\r\n"));
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"MCIError (9872)", "MCIError (9872)"}));
  EXPECT_EQ(Variable('A'), 5);
  EXPECT_TRUE(engine_.sound->Midi().IsPlaying());
}

}  // namespace
}  // namespace halcyra
