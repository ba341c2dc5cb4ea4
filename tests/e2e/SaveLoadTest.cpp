// Saving, loading, the backlog and the end of fast-forward mode as the player reaches them from
// the waits of a running scenario: keys pressed during a wait, play going on, and the state the
// script comes back to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "scenario/Backlog.h"
#include "scenario/ScenarioStatements.h"
#include "script/MessagePage.h"
#include "system/GameSystemOperations.h"
#include "system/SaveData.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/media/SoundTestSupport.h"
#include "tests/scenario/MessageFixture.h"

namespace halcyra {
namespace {

const std::string kAiu = "\x82\xa0\x82\xa2\x82\xa4";  // あいう
const std::string kKaki = "\x82\xa9\x82\xab\x82\xad";  // かきく
const std::string kSashi = "\x82\xb3\x82\xb5\x82\xb7";  // さしす
constexpr int kPollLimit = 3000;

// The whole scenario, with the scenario's game state and the player's input planned from what
// the scenario shows: each poll asks the current stage whether its moment has come.
class SaveLoadTest : public testing::MessageFixture {
 protected:
  SaveLoadTest() {
    OpenSound();
    RegisterScenarioStatements(script_);
    RegisterGameSystem(script_);
    host_.onPoll = [this] {
      if (++polls_ > kPollLimit) host_.closing = true;  // a wait that never ends fails the test
      if (stage_ < stages_.size() && stages_[stage_]()) ++stage_;
    };
  }
  // Runs the scenario until the last stage has come (it closes the window, which ends the wait
  // it came in) or the poll limit closes it.
  void Play(const std::string& body) {
    stages_.push_back([this] {
      host_.closing = true;
      return true;
    });
    ASSERT_TRUE(Load(kWindow0 + "auto_ret_off\r\n" + body, "day1"));
    for (int step = 0; step < 200 && !host_.closing; ++step) script_.Tick();
    EXPECT_EQ(stage_, stages_.size()) << "stages reached";
  }
  // The backlog icon: the wheel opens the backlog only while the icon bar holds it.
  void WriteLogIcon() {
    testing::PsdDocument icon;
    icon.width = 2;
    icon.height = 2;
    icon.merged = testing::RawBlock(testing::Bytes(3 * 4, 100));
    const testing::Bytes bytes = testing::MakePsd(icon);
    folder_.Write("cg/_iLog.psd", std::string(bytes.begin(), bytes.end()));
  }
  bool Waiting() const { return engine_.waitingForInput; }
  void Latch(std::uint32_t bits) { engine_.input.SetInput(bits, true); }
  // The game state without its first word: the checksum is the save file's own.
  std::string StateBytes() const {
    const auto* bytes = reinterpret_cast<const char*>(engine_.state.get());
    return std::string(bytes + 4, sizeof(GameState) - 4);
  }

  // Stages of the player's hand. At the wait where variable A is a: a click, or a latched input
  // (a quick save or load key, the wheel).
  std::function<bool()> ClickAt(int a) { return InputAt(a, kInputAdvance); }
  std::function<bool()> InputAt(int a, std::uint32_t input) {
    return [this, a, input] {
      if (!Waiting() || Variable('A') != a) return false;
      Latch(input);
      return true;
    };
  }
  // Once the quick save is written, a click plays on.
  std::function<bool()> PlayOnAfterQuickSave() {
    return [this] {
      if (!Waiting() || !std::filesystem::exists(SlotFileName(kQuickSlot))) return false;
      Click();
      return true;
    };
  }
  // The quick save at the wait where A is saveAt, a click on, the quick load where A is loadAt.
  std::vector<std::function<bool()>> QuickSaveAndLoad(int saveAt, int loadAt) {
    return {InputAt(saveAt, kInputQuickSaveKey), PlayOnAfterQuickSave(), InputAt(loadAt, kInputQuickLoadKey)};
  }
  // At a choice: the question is counted and the input latched.
  std::function<bool()> AtChoice(int& asked, std::uint32_t input) {
    return [this, &asked, input] {
      if (!Waiting() || engine_.choices.registered == 0) return false;
      ++asked;
      Latch(input);
      return true;
    };
  }
  // At the wait where variable A is a, the page shown is noted; then, if asked, a click.
  std::function<bool()> NotePageAt(int a, std::vector<std::string>& pages, bool thenClick = false) {
    return [this, a, &pages, thenClick] {
      if (!Waiting() || Variable('A') != a) return false;
      pages.push_back(Page().pageText);
      if (thenClick) Click();
      return true;
    };
  }

  // Three narration pages without voice statements (variable A numbers them): the pages the
  // engine waits at after the first page's click and the stages that go back.
  std::vector<std::string> PagesAfterGoingBackToTheSecond(std::vector<std::function<bool()>> goBack) {
    std::vector<std::string> pages;
    stages_ = {ClickAt(1)};
    stages_.insert(stages_.end(), goBack.begin(), goBack.end());
    stages_.push_back(NotePageAt(2, pages, true));
    stages_.push_back(NotePageAt(3, pages));
    Play("A=1\r\n" + kAiu + "\r\nret\r\nA=2\r\n" + kKaki + "\r\nret\r\nA=3\r\n" + kSashi +
         "\r\nret\r\n");
    return pages;
  }

  std::vector<std::function<bool()>> stages_;
  std::size_t stage_ = 0;
};

TEST_F(SaveLoadTest, AQuickLoadBringsBackTheStateOfTheQuickSave) {
  std::string atSave;
  std::string afterLoad;
  stages_ = {
      [&] {
        if (!Waiting() || Variable('A') != 1) return false;
        atSave = StateBytes();
        Latch(kInputQuickSaveKey);
        return true;
      },
      [&] {
        if (!Waiting() || !std::filesystem::exists(SlotFileName(kQuickSlot))) return false;
        Click();  // plays on to the next line
        return true;
      },
      [&] {
        if (!Waiting() || Variable('A') != 2) return false;
        Latch(kInputQuickLoadKey);
        return true;
      },
      [&] {
        // The load drops the line's log entry; its wait logs it again.
        if (!Waiting() || engine_.state->backlogCount != 1) return false;
        afterLoad = StateBytes();
        return true;
      },
  };
  Play("A=1\r\nvo a01\r\n" + kAiu + "\r\nret\r\nA=2\r\nB=7\r\nvo a02\r\n" + kKaki +
       "\r\nret\r\n");
  EXPECT_EQ(Variable('A'), 1);
  EXPECT_EQ(Variable('B'), 0);
  EXPECT_EQ(engine_.state->backlogCount, 1);
  EXPECT_EQ(Page().pageText, kAiu + "\n");
  ASSERT_EQ(afterLoad.size(), atSave.size());
  EXPECT_TRUE(afterLoad == atSave) << "the state at the wait after the load differs from the save";
}

// A save at the second line of a page: after the load the window shows the page's first line
// again with the saved line after it, the same glyphs in the same places as at the save (read
// text may be greyer now, so only where ink is counts).
TEST_F(SaveLoadTest, ASlotSavedMidPageShowsTheEarlierMessagesAgain) {
  std::string pageAtSave;
  std::string pageAfterLoad;
  std::vector<bool> inkAtSave;
  std::vector<bool> inkAfterLoad;
  auto textInk = [&] {
    std::vector<bool> ink;
    const CDIBitmap* surface = engine_.sprites->At(message_slots::kTextSurface).GetSurface();
    if (surface == nullptr) return ink;
    const std::uint32_t* bits = surface->GetBits(0);
    const std::size_t size = std::size_t(surface->GetWidth()) * std::size_t(surface->GetHeight());
    for (std::size_t i = 0; i < size; ++i) ink.push_back(bits[i] != 0);
    return ink;
  };
  stages_ = {
      [&] {
        if (!Waiting() || Variable('A') != 1) return false;
        Click();
        return true;
      },
      [&] {
        if (!Waiting() || Variable('A') != 2) return false;
        pageAtSave = Page().pageText;
        inkAtSave = textInk();
        Latch(kInputQuickSaveKey);
        return true;
      },
      [&] {
        if (!Waiting() || !std::filesystem::exists(SlotFileName(kQuickSlot))) return false;
        Click();
        return true;
      },
      [&] {
        if (!Waiting() || Variable('A') != 3) return false;
        Latch(kInputQuickLoadKey);
        return true;
      },
      [&] {
        if (!Waiting() || Variable('A') != 2) return false;
        pageAfterLoad = Page().pageText;
        inkAfterLoad = textInk();
        return true;
      },
  };
  Play("A=1\r\nvo a01\r\n" + kAiu + "\r\nkey\r\nA=2\r\nvo a02\r\n" + kKaki +
       "\r\nret\r\nA=3\r\nvo a03\r\n" + kSashi + "\r\nret\r\n");
  EXPECT_EQ(pageAtSave, kAiu + "\n" + kKaki + "\n");
  EXPECT_EQ(pageAfterLoad, pageAtSave);
  ASSERT_FALSE(inkAtSave.empty());
  EXPECT_GT(std::count(inkAtSave.begin(), inkAtSave.end(), true), 200);
  EXPECT_TRUE(inkAfterLoad == inkAtSave) << "the window shows other text than at the save";
}

TEST_F(SaveLoadTest, ResumingFromAnEarlierLogEntryContinuesTheScriptThere) {
  WriteLogIcon();
  engine_.settings.log.wheel = 0;  // the wheel steps one message
  engine_.settings.log.exit = true;  // Escape resumes at the entry shown
  int waitsAfterResume = 0;
  auto clickAtLine = [&](int line) {
    return [&, line] {
      if (!Waiting() || Variable('A') != line) return false;
      Click();
      return true;
    };
  };
  stages_ = {
      clickAtLine(1),
      clickAtLine(2),
      [&] {
        if (!Waiting() || Variable('A') != 3) return false;
        Latch(kInputWheelUp);  // opens the backlog at the newest line
        return true;
      },
      [&] {
        if (!engine_.backlogOpen) return false;
        Latch(kInputWheelUp);  // one line back: the second
        return true;
      },
      [&] {
        Latch(kInputCancel);
        return true;
      },
      [&] {
        // Resuming drops two entries; the second line's wait logs it again.
        if (!Waiting() || engine_.state->backlogCount != 2) return false;
        ++waitsAfterResume;
        return true;
      },
  };
  Play("A=1\r\nvo a01\r\n" + kAiu + "\r\nret\r\nA=2\r\nvo a02\r\n" + kKaki +
       "\r\nret\r\nA=3\r\nvo a03\r\n" + kSashi + "\r\nret\r\n");
  EXPECT_EQ(waitsAfterResume, 1);
  EXPECT_FALSE(engine_.backlogOpen);
  // Waiting at the second line again, with the state its voice statement had logged.
  EXPECT_EQ(Variable('A'), 2);
  EXPECT_STREQ(engine_.state->pendingVoice, "a02");
  EXPECT_EQ(engine_.state->backlogCount, 2);
  EXPECT_EQ(FieldText(LogEntryAt(*engine_.state, 1).page), kKaki + "\n");
}

TEST_F(SaveLoadTest, ReturningToTheLastChoiceAsksTheSameQuestionAgain) {
  const std::string question = "Q1";
  int questionsAsked = 0;
  int choiceSaveS = -1;
  stages_ = {
      AtChoice(questionsAsked, kInputDown),
      [&] {
        Latch(kInputAdvance);  // takes the second
        return true;
      },
      [&] {
        if (!Waiting() || Variable('A') != 2) return false;
        GameState saved{};
        const std::string bytes = folder_.Read(SlotFileName(kChoiceSlot));
        if (bytes.size() != sizeof saved) return true;
        std::memcpy(static_cast<void*>(&saved), bytes.data(), sizeof saved);
        choiceSaveS = saved.variables['S' - 'A'];
        Latch(kInputPreviousChoiceKey);
        return true;
      },
      [&] {
        if (!Waiting() || engine_.choices.registered == 0) return false;
        ++questionsAsked;
        return true;
      },
  };
  Play("A=1\r\nvo q01\r\ndef_selmes " + question + "\r\ndef_sel X\r\ndef_sel Y\r\nselect 1\r\n"
       "A=2\r\n" + kAiu + "\r\nret\r\n");
  EXPECT_EQ(choiceSaveS, 0);  // written before the choice's answer was set
  EXPECT_EQ(questionsAsked, 2);
  EXPECT_EQ(Variable('A'), 1);
  EXPECT_EQ(Variable('S'), 0);
  EXPECT_EQ(engine_.choices.question, question);
}

// Narration without voice statements, a page a line: going back to the second page (by the
// quick load or the backlog) waits there again, and one click brings the third page.
TEST_F(SaveLoadTest, AQuickLoadOnAVoicelessPageWaitsThereAndAClickShowsTheNextPage) {
  const std::vector<std::string> pages = PagesAfterGoingBackToTheSecond(QuickSaveAndLoad(2, 3));
  EXPECT_EQ(pages, (std::vector<std::string>{kKaki + "\n", kSashi + "\n"}));
  EXPECT_EQ(Variable('A'), 3);
}

TEST_F(SaveLoadTest, ResumingFromAVoicelessLogEntryWaitsAtItsPageAndAClickShowsTheNext) {
  WriteLogIcon();
  engine_.settings.log.wheel = 0;    // the wheel steps one message
  engine_.settings.log.exit = true;  // Escape resumes at the entry shown
  const std::vector<std::string> pages = PagesAfterGoingBackToTheSecond({
      ClickAt(2),
      InputAt(3, kInputWheelUp),
      [&] {
        if (!engine_.backlogOpen) return false;
        Latch(kInputWheelUp);  // one line back: the second page
        return true;
      },
      [&] {
        Latch(kInputCancel);
        return true;
      },
  });
  EXPECT_EQ(pages, (std::vector<std::string>{kKaki + "\n", kSashi + "\n"}));
  EXPECT_EQ(Variable('A'), 3);
  EXPECT_EQ(engine_.state->backlogCount, 3);
}

// A line named by a speaker statement resumes at that statement, so the name comes back too.
TEST_F(SaveLoadTest, AQuickLoadOfASpokenLineWithoutVoiceShowsItsSpeakerAgain) {
  const std::string speaker = "\x83\x7e\x83\x89";  // ミラ
  std::string speakerAfterLoad;
  stages_ = QuickSaveAndLoad(1, 2);
  stages_.push_back([&] {
    if (!Waiting() || Variable('A') != 1) return false;
    speakerAfterLoad = Page().speakerName.value_or("");
    return true;
  });
  Play(kWindow2 + "A=1\r\nmsg2 " + speaker + "\r\n" + kAiu + "\r\nret\r\nA=2\r\n" + kKaki +
       "\r\nret\r\n");
  EXPECT_EQ(speakerAfterLoad, speaker);
  EXPECT_EQ(Page().pageText, kAiu + "\n");
}

// A choice's log entry records what plays: paging onto it and resuming from it keep the music.
TEST_F(SaveLoadTest, TheMusicKeepsPlayingOnAChoiceEntryOfTheBacklogAndWhenResumingFromIt) {
  WriteLogIcon();
  const std::string music(44100 * 4, '\x01');
  folder_.Write("wav/m1.wav", soundtest::PcmWave(2, 44100, 16, music, 44100));
  engine_.settings.log.wheel = 0;
  engine_.settings.log.exit = true;
  ASSERT_TRUE(engine_.settings.log.bgm);
  CDSB& musicChannel = (*engine_.channels)[0];
  std::vector<bool> playing;
  int questionsAsked = 0;
  stages_ = {
      AtChoice(questionsAsked, kInputDown),
      [&] {
        Latch(kInputAdvance);  // takes the second
        return true;
      },
      InputAt(2, kInputWheelUp),
      [&] {
        if (!engine_.backlogOpen) return false;
        Latch(kInputWheelUp);  // onto the choice's entry
        return true;
      },
      [&] {
        playing.push_back(musicChannel.IsPlaying());
        Latch(kInputCancel);  // resumes at the choice
        return true;
      },
      [&] {
        if (!AtChoice(questionsAsked, 0)()) return false;
        playing.push_back(musicChannel.IsPlaying());
        return true;
      },
  };
  Play("bgm1 m1\r\nA=1\r\ndef_sel X\r\ndef_sel Y\r\nselect 1\r\nA=2\r\n" + kAiu + "\r\nret\r\n");
  EXPECT_EQ(questionsAsked, 2);
  EXPECT_EQ(playing, (std::vector<bool>{true, true}));
  EXPECT_STREQ(engine_.state->music, "m1");
}

// A return to the title asked for during a wait keeps the play-through in the exit save before
// the state is cleared for the title.
TEST_F(SaveLoadTest, AReturnToTheTitleFromAWaitWritesTheExitSaveOfThePlayThrough) {
  stages_ = {
      ClickAt(1),
      [&] {
        if (!Waiting() || Variable('A') != 2) return false;
        host_.titleRequested = true;
        return true;
      },
  };
  Play("A=1\r\n" + kAiu + "\r\nret\r\nA=2\r\n" + kKaki + "\r\nret\r\n");
  EXPECT_EQ(engine_.state->ScriptName(), "open");  // cleared for the title
  GameState saved{};
  const std::string bytes = folder_.Read(SlotFileName(kExitSlot));
  ASSERT_EQ(bytes.size(), sizeof saved);
  std::memcpy(static_cast<void*>(&saved), bytes.data(), sizeof saved);
  EXPECT_EQ(saved.ScriptName(), "day1");
  EXPECT_EQ(saved.variables['A' - 'A'], 2);
  EXPECT_EQ(FieldText(LogEntryAt(saved, 1).page), kKaki + "\n");
}

// Names longer than a backlog entry's 32-byte fields, up to the record's 63 bytes, come back
// whole from a save: the quick save takes its layers from the newest entry.
TEST_F(SaveLoadTest, AFortyByteBackgroundNameSurvivesAQuickSaveAndLoad) {
  const std::string longName = "harbour_town_at_dusk_with_all_lamps_lit1";
  ASSERT_EQ(longName.size(), 40u);
  const testing::Bytes pixels(8 * 8 * 3, 0x40);
  const testing::Bytes bmp = testing::MakeBmp(8, 8, 24, 0, {}, pixels);
  folder_.Write("cg/" + longName + ".bmp", std::string(bmp.begin(), bmp.end()));
  folder_.Write("cg/short.bmp", std::string(bmp.begin(), bmp.end()));
  std::string layerAfterLoad;
  stages_ = QuickSaveAndLoad(1, 2);
  stages_.push_back([&] {
    if (!Waiting() || Variable('A') != 1) return false;
    layerAfterLoad = FieldText(engine_.state->layerPicture[0]);
    return true;
  });
  Play("bg1 " + longName + "\r\nA=1\r\n" + kAiu + "\r\nret\r\nbg1 short\r\nA=2\r\n" + kKaki +
       "\r\nret\r\n");
  EXPECT_EQ(layerAfterLoad, longName);
  EXPECT_EQ(engine_.sprites->At(0).GetWidth(), 8);
  // This game leaves out its interface pictures, which are named once each; nothing else is.
  for (const std::string& box : Boxes()) EXPECT_TRUE(box.ends_with(" not found")) << box;
}

// With Save/Recall the player's load first plays the scenario's route summary on a copy of the
// loaded state, then the saved line waits again.
TEST_F(SaveLoadTest, WithRecallOnAQuickLoadPlaysTheRouteSummaryBeforeTheSavedLine) {
  engine_.settings.save.recall = true;
  WriteScript("recall", kSashi + "\r\nkey\r\nchange back\r\n");
  std::vector<std::string> pages;
  int summaryK = 0;
  int summaryA = -1;
  stages_ = QuickSaveAndLoad(1, 2);
  stages_.push_back([&] {
    if (!Waiting() || engine_.state->ScriptName() != "recall") return false;
    pages.push_back(Page().pageText);
    summaryK = Variable('K');
    summaryA = Variable('A');
    Click();
    return true;
  });
  stages_.push_back([&] {
    if (!Waiting() || engine_.state->ScriptName() != "day1") return false;
    pages.push_back(Page().pageText);
    return true;
  });
  Play("A=1\r\n" + kAiu + "\r\nret\r\nA=2\r\n" + kKaki + "\r\nret\r\n");
  EXPECT_EQ(pages, (std::vector<std::string>{kSashi + "\n", kAiu + "\n"}));
  EXPECT_EQ(summaryK, 1);
  EXPECT_EQ(summaryA, 1);  // the loaded game's variables
  EXPECT_EQ(Variable('A'), 1);
  EXPECT_EQ(Variable('K'), 0);
  EXPECT_FALSE(engine_.recollectionRunning);
}

TEST_F(SaveLoadTest, LeavingFastForwardShowsTheRecordedLayersAndSounds) {
  const testing::Bytes pixels(8 * 8 * 3, 0x40);
  const testing::Bytes bmp = testing::MakeBmp(8, 8, 24, 0, {}, pixels);
  folder_.Write("cg/bg1.bmp", std::string(bmp.begin(), bmp.end()));
  const std::string music(44100 * 4, '\x01');
  folder_.Write("wav/m1.wav", soundtest::PcmWave(2, 44100, 16, music, 44100));
  folder_.Write("wav/s1.wav", soundtest::PcmWave(2, 44100, 16, music, 44100));
  GameState& state = *engine_.state;
  GameState::CopyName(state.layerPicture[0], "bg1");
  GameState::CopyName(state.music, "m1");
  GameState::CopyName(state.effectSound[1].name, "s1");  // channel 5
  state.effectSound[1].loop = 1;
  script_.SetFastForward(true);
  StopFastForward(script_);
  EXPECT_FALSE(script_.IsFastForward());
  const CDIBSprite& background = engine_.sprites->At(0);
  ASSERT_NE(background.GetSurface(), nullptr);
  EXPECT_EQ(background.GetWidth(), 8);
  CDSB& musicChannel = (*engine_.channels)[0];
  EXPECT_TRUE(musicChannel.IsPlaying());
  EXPECT_TRUE(musicChannel.IsLooping());
  EXPECT_TRUE((*engine_.channels)[5].IsPlaying());
  EXPECT_TRUE((*engine_.channels)[5].IsLooping());
  EXPECT_FALSE((*engine_.channels)[2].HasSound());
}

}  // namespace
}  // namespace halcyra
