// A game patched after its players saved: every kind of resume point (a slot, the quick save,
// the exit save, the last-choice save and a backlog entry) comes back to the line it was made on
// in the patched scripts, with that line's text, speaker and voice, or, when the line is gone,
// to the start of its scene with one box that says the game was updated.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "scenario/Backlog.h"
#include "scenario/ScenarioStatements.h"
#include "script/MessagePage.h"
#include "script/VoiceNumbers.h"
#include "script/ScriptTexts.h"
#include "system/BacklogScreen.h"
#include "system/GameSystemOperations.h"
#include "system/SaveData.h"
#include "tests/scenario/MessageFixture.h"
#include "tests/support/ArchiveBytes.h"

namespace halcyra {
namespace {

constexpr int kPollLimit = 3000;

using Lines = std::vector<std::string>;

// The story: two scenes of two pages each, then a choice in a third.
const Lines kStory = {
    "auto_ret_off",
    "@morning",
    "vo ayl0001",
    "msg2 Ayla",
    "msg \"Good morning.\"",
    "ret",
    "msg \"The sea is calm today.\"",
    "ret",
    "@harbour",
    "vo ayl0002",
    "msg2 Ayla",
    "msg \"Look at the boats.\"",
    "ret",
    "msg \"Gulls cry over the water.\"",
    "ret",
    "@crossroads",
    "vo nar0003",
    "def_selmes Where_to?",
    "def_sel Left",
    "def_sel Right",
    "select2 1",
    "msg \"After the choice.\"",
    "ret",
    "title",
};

std::string Body(const Lines& lines) {
  std::string body;
  for (const std::string& line : lines) body += line + "\r\n";
  return body;
}

Lines Without(Lines lines, const std::string& first, int count) {
  const auto at = std::find(lines.begin(), lines.end(), first);
  lines.erase(at, at + count);
  return lines;
}

Lines With(Lines lines, const std::string& before, const Lines& added) {
  const auto at = std::find(lines.begin(), lines.end(), before);
  lines.insert(at, added.begin(), added.end());
  return lines;
}

Lines Replaced(Lines lines, const std::string& old, const std::string& line) {
  *std::find(lines.begin(), lines.end(), old) = line;
  return lines;
}

// What the player sees at a wait: the page's newest text, the speaker and the voice.
struct Shown {
  std::string text;
  std::string speaker;
  std::string voice;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << "\"" << shown.text << "\" by \"" << shown.speaker << "\" voice \"" << shown.voice << "\"";
}

const Shown kBoats = {"Look at the boats.", "Ayla", "ayl0002"};
const Shown kGulls = {"Gulls cry over the water.", "", ""};
const Shown kMorning = {"Good morning.", "Ayla", "ayl0001"};

// How a patch is shipped: new loose scripts, or a patch archive over the game's archive.
enum class Shipped { kLoose, kPatchArchive };

struct Patch {
  const char* name;
  Shown saved;                 // the line the player saved at
  Lines day1;                  // the patched scr/day1.scr
  Lines day2;                  // a new scr/day2.scr, when the patch adds one
  Shipped shipped;
  Shown resumed;               // the line play comes back to
  bool sceneStart;             // whether the line is gone and play resumes at its scene start
  Lines unread;                // the lines of day1 a reader of the whole old story has not read
};

const Patch kPatches[] = {
    {"LinesInsertedAbove", kBoats,
     With(kStory, "vo ayl0001", {"; the new opening", "vo nar0001", "msg \"A new first line.\"", "ret"}),
     {}, Shipped::kLoose, kBoats, false, {"vo nar0001"}},
    {"LinesDeletedAbove", kGulls, Without(kStory, "msg \"The sea is calm today.\"", 2), {},
     Shipped::kLoose, kGulls, false, {}},
    {"SavedLineEdited", kGulls,
     Replaced(kStory, "msg \"Gulls cry over the water.\"", "msg \"Gulls cry above the water.\""), {},
     Shipped::kLoose, {"Gulls cry above the water.", "", ""}, false,
     {"msg \"Gulls cry above the water.\""}},
    {"LineAboveEdited", kGulls, Replaced(kStory, "msg \"Look at the boats.\"", "msg \"Look at those boats.\""),
     {}, Shipped::kLoose, kGulls, false, {"vo ayl0002"}},
    {"VoicedLineAddedAbove", kGulls,
     With(kStory, "msg \"Gulls cry over the water.\"", {"vo ayl0009", "msg \"Ships!\"", "ret"}), {},
     Shipped::kLoose, kGulls, false, {"vo ayl0009"}},
    {"SceneMovedToAnotherScript", kBoats,
     With(Without(kStory, "vo ayl0002", 6), "@crossroads", {"change day2"}),
     {"auto_ret_off", "@harbour", "vo ayl0002", "msg2 Ayla", "msg \"Look at the boats.\"", "ret",
      "msg \"Gulls cry over the water.\"", "ret", "title"},
     Shipped::kLoose, kBoats, false, {}},
    {"OverriddenByAPatchArchive", kBoats, With(kStory, "vo ayl0001", {"vo nar0001", "msg \"New.\"", "ret"}),
     {}, Shipped::kPatchArchive, kBoats, false, {"vo nar0001"}},
    {"SceneRemoved", kBoats, Without(kStory, "@harbour", 7), {}, Shipped::kLoose, kMorning, true, {}},
};

enum class Resume { kSlot, kQuickSave, kExitSave, kLastChoice, kBacklog };

std::string ResumeName(Resume resume) {
  switch (resume) {
    case Resume::kSlot: return "Slot";
    case Resume::kQuickSave: return "QuickSave";
    case Resume::kExitSave: return "ExitSave";
    case Resume::kLastChoice: return "LastChoice";
    case Resume::kBacklog: return "Backlog";
  }
  return "";
}

class PatchedGameTest : public testing::MessageFixture,
                        public ::testing::WithParamInterface<std::tuple<int, Resume>> {
 protected:
  PatchedGameTest() {
    OpenSound();
    RegisterScenarioStatements(script_);
    RegisterGameSystem(script_);
    host_.onPoll = [this] {
      if (++polls_ > kPollLimit) host_.closing = true;
      if (stage_ < stages_.size() && stages_[stage_]()) ++stage_;
    };
  }

  const Patch& patch() const { return kPatches[std::get<0>(GetParam())]; }
  Resume resume() const { return std::get<1>(GetParam()); }

  bool Waiting() const { return engine_.waitingForInput; }
  Shown ShownNow() const {
    std::string text = engine_.message.pageText;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return {text, engine_.message.speakerName.value_or(""), std::string(FieldText(engine_.state->pendingVoice))};
  }
  bool WaitingAt(const Shown& shown) const {
    return Waiting() && engine_.choices.registered == 0 && ShownNow().text == shown.text;
  }
  // Clicks on through the pages before the one showing shown; true once it shows.
  bool ReadOnTo(const Shown& shown) {
    if (WaitingAt(shown)) return true;
    if (Waiting() && engine_.choices.registered == 0) Click();
    return false;
  }

  // Runs the stages until the last one closes the window or the poll limit does.
  void Run(std::vector<std::function<bool()>> stages) {
    stages.push_back([this] {
      host_.closing = true;
      return true;
    });
    stages_ = std::move(stages);
    stage_ = 0;
    polls_ = 0;
    host_.closing = false;
    for (int step = 0; step < 400 && !host_.closing; ++step) script_.Tick();
    EXPECT_EQ(stage_, stages_.size()) << "stages reached";
  }

  void WriteGame(const Lines& day1, const Lines& day2, Shipped shipped) {
    const std::string body = "N\r\n" + kWindow0 + kWindow2 + Body(day1);
    if (shipped == Shipped::kPatchArchive) {
      folder_.Write("arc2.scr", testing::IndexedArchive({{"day1.scr", body}}));
      ASSERT_TRUE(engine_.scripts.OpenPatch("arc2.scr", false));
    } else {
      folder_.Write("scr/day1.scr", body);
    }
    if (!day2.empty()) folder_.Write("scr/day2.scr", "N\r\n" + kWindow0 + kWindow2 + Body(day2));
  }

  // Plays the original game to the saved line and saves there as the resume point asks.
  void PlayAndSave() {
    const Shown saved = patch().saved;
    switch (resume()) {
      case Resume::kSlot:
        Run({[&] { return ReadOnTo(saved) && SaveSlot(script_, 1); }});
        break;
      case Resume::kQuickSave:
        Run({[&] {
               if (!ReadOnTo(saved)) return false;
               engine_.input.SetInput(kInputQuickSaveKey, true);
               return true;
             },
             [&] { return std::filesystem::exists(SlotFileName(kQuickSlot)); }});
        break;
      case Resume::kExitSave:
        Run({[&] { return ReadOnTo(saved) && SaveOnExit(script_); }});
        break;
      case Resume::kLastChoice:
        Run({ClickThrough(),
             [&] {
               engine_.input.SetInput(kInputDown, true);
               return true;
             },
             [&] {
               engine_.input.SetInput(kInputAdvance, true);
               return true;
             },
             [&] { return std::filesystem::exists(SlotFileName(kChoiceSlot)); }});
        break;
      case Resume::kBacklog:
        // Saved one line later: the entry of the saved line is then the newest in the backlog.
        Run({[&] {
               if (!ReadOnTo(saved)) return false;
               Click();
               return true;
             },
             [&] { return Waiting() && !WaitingAt(saved) && SaveSlot(script_, 2); }});
        break;
    }
  }

  // Clicks on through every page until a choice shows.
  std::function<bool()> ClickThrough() {
    return [this] {
      if (Waiting() && engine_.choices.registered == 0) Click();
      return Waiting() && engine_.choices.registered > 0;
    };
  }

  void LoadPatched() {
    switch (resume()) {
      case Resume::kSlot: ASSERT_TRUE(LoadSlot(script_, 1, false)); break;
      case Resume::kQuickSave: ASSERT_TRUE(LoadSlot(script_, kQuickSlot, false)); break;
      case Resume::kExitSave: ASSERT_TRUE(LoadSlot(script_, kExitSlot, false)); break;
      case Resume::kLastChoice: ASSERT_TRUE(LoadSlot(script_, kChoiceSlot, false)); break;
      case Resume::kBacklog:
        ASSERT_TRUE(LoadSlot(script_, 2, false));
        ASSERT_TRUE(ResumeFromLogEntry(script_, 1));
        break;
    }
  }

  int GameUpdatedBoxes() const {
    const std::string notice = Tr(script_texts::kGameUpdated);
    int count = 0;
    for (const std::string& box : Boxes()) count += box.find(notice) != std::string::npos ? 1 : 0;
    return count;
  }

  std::vector<std::function<bool()>> stages_;
  std::size_t stage_ = 0;
};

TEST_P(PatchedGameTest, PlayComesBackToTheSavedLineOrItsSceneStart) {
  if (patch().shipped == Shipped::kPatchArchive) {
    folder_.Write("scr.dat", testing::IndexedArchive(
                                 {{"day1.scr", "N\r\n" + kWindow0 + kWindow2 + Body(kStory)}}));
    ASSERT_TRUE(engine_.scripts.Open("scr.dat", false, false));
    engine_.state->SetScriptName("day1");
    ASSERT_TRUE(script_.LoadScript("scr\\day1.scr", true));
  } else {
    ASSERT_TRUE(Load(kWindow0 + kWindow2 + Body(kStory), "day1"));
  }
  PlayAndSave();
  const std::size_t boxesBefore = Boxes().size();

  WriteGame(patch().day1, patch().day2, patch().shipped);
  LoadPatched();
  Shown resumedAt;
  bool choiceShown = false;
  Run({[&] {
    if (!Waiting()) return false;
    resumedAt = ShownNow();
    choiceShown = engine_.choices.registered > 0;
    return true;
  }});

  if (resume() == Resume::kLastChoice) {
    EXPECT_TRUE(choiceShown) << "the last choice is asked again";
    EXPECT_EQ(engine_.choices.question, "Where_to?");
    EXPECT_EQ(GameUpdatedBoxes(), 0);
  } else {
    EXPECT_EQ(resumedAt, patch().resumed);
    EXPECT_EQ(GameUpdatedBoxes() > 0, patch().sceneStart);
  }
  const std::vector<std::string> boxes = Boxes();
  for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
    const bool notice = boxes[i].find(Tr(script_texts::kGameUpdated)) != std::string::npos;
    EXPECT_TRUE(notice) << "no other box after the patch: " << boxes[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    PatchesAndResumePoints, PatchedGameTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kPatches))),
                       ::testing::Values(Resume::kSlot, Resume::kQuickSave, Resume::kExitSave,
                                         Resume::kLastChoice, Resume::kBacklog)),
    [](const ::testing::TestParamInfo<std::tuple<int, Resume>>& info) {
      return std::string(kPatches[std::get<0>(info.param)].name) + ResumeName(std::get<1>(info.param));
    });

// The read marks of a player who read the whole old story: after each patch every line the patch
// left alone is still read, and the lines it added or changed are not.
class PatchedReadMarksTest : public testing::ScriptFixture, public ::testing::WithParamInterface<int> {};

TEST_P(PatchedReadMarksTest, UntouchedLinesKeepTheirMarksAndNewOnesAreUnread) {
  const Patch& patch = kPatches[GetParam()];
  const std::string path = ScriptPath("day1");
  ASSERT_TRUE(Load(Body(kStory), "day1"));
  const int count = engine_.readList.RegisteredCount(path);
  ASSERT_EQ(count, 6) << "three voiced lines and three unvoiced ones";
  for (int number = 0; number < count; ++number) engine_.readList.IsRead(path, number, true);
  ASSERT_TRUE(engine_.readList.SaveFile("SaveXXX.dat"));

  ASSERT_TRUE(engine_.readList.LoadFile("SaveXXX.dat"));
  ASSERT_TRUE(Load(Body(patch.day1), "day1"));
  const std::string text(script_.Reader().Text());
  ForEachReadNumber(text, [&](int number, int position) {
    const std::size_t end = text.find('\r', static_cast<std::size_t>(position));
    const std::string line = text.substr(static_cast<std::size_t>(position), end - static_cast<std::size_t>(position));
    const bool unread = std::find(patch.unread.begin(), patch.unread.end(), line) != patch.unread.end();
    EXPECT_EQ(engine_.readList.IsMarked(path, number), !unread) << patch.name << ": " << line;
    return true;
  });
}

INSTANTIATE_TEST_SUITE_P(Patches, PatchedReadMarksTest,
                         ::testing::Range(0, static_cast<int>(std::size(kPatches))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kPatches[info.param].name);
                         });

}  // namespace
}  // namespace halcyra
