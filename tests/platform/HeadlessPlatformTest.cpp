/*
 * Drives the headless platform with text input scripts and records what reaches a PlatformEvents
 * receiver, one text line per callback. Each test loads a script with LoadInputScript and then
 * mixes PumpEvents, PresentFrame and WaitingForInput. Presented frames set which numbered lines
 * are due, a WaitingForInput call lets the next "wait" line through, and "+N" lines count frames
 * from the delivery of the line before them. Other tests check script errors, popup menu and
 * message box answers, the virtual clock and run budgets, and frame capture.
 */
#include "platform/window/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halcyra {
namespace {

// Writes every event it receives as one line of text.
class EventLog : public PlatformEvents {
 public:
  // Modifier words are added only when set, so "key 13 down" means neither shift nor alt was held.
  void OnKey(int key, bool down, bool shift, bool alt) override {
    Add("key " + std::to_string(key) + (down ? " down" : " up") + (shift ? " shift" : "") +
        (alt ? " alt" : ""));
  }
  // The button is logged as its integer value: in these scripts "click" logs 0 and "rclick" logs
  // 1.
  void OnMouseButton(MouseButton button, bool down, int x, int y) override {
    Add("button " + std::to_string(static_cast<int>(button)) + (down ? " down " : " up ") +
        std::to_string(x) + "," + std::to_string(y));
  }
  void OnMouseMove(int x, int y) override {
    Add("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnWheel(bool up) override { Add(up ? "wheel up" : "wheel down"); }
  void OnActivate(bool active) override { Add(active ? "activate" : "deactivate"); }
  void OnCloseRequest() override { Add("close"); }
  void OnPaint() override { Add("paint"); }
  void OnFileDrop(const std::string& hostPath) override { Add("drop [" + hostPath + "]"); }

  // Public so that tests can read and clear it between pumps, and so that MenuOpener can append
  // its answers.
  std::vector<std::string> lines;

 private:
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Each call moves the platform on by one frame, which is what makes numbered and "+N" lines due.
// The 4x3 size with pitch 4 matches the window most tests open.
void PresentBlackFrame(HeadlessPlatform& platform) {
  const std::vector<std::uint32_t> frame(4 * 3, 0);
  platform.PresentFrame(frame.data(), 4, 3, 4);
}

// The first pump, before any frame is presented, is frame 0. After one presented frame, the lines
// numbered 1 arrive in the order they were written, even though they appear in the file before the
// line numbered 0.
TEST(HeadlessPlatformTest, TimedEventsArriveAtTheirFrameInFileOrder) {
  HeadlessPlatform platform;
  ASSERT_TRUE(platform.OpenWindow(4, 3));
  std::string error;
  // Whole-line comments and trailing "# ..." comments are skipped. The click coordinates lie
  // outside the 4x3 window and are still delivered as written.
  ASSERT_TRUE(platform.LoadInputScript("# a comment\n"
                                       "1 key Shift down\n"
                                       "1 key Up        # with shift held\n"
                                       "0 click 400 300\n"
                                       "2 wheel down\n"
                                       "2 rclick 1 2\n",
                                       error))
      << error;
  EventLog log;
  platform.PumpEvents(log);
  // A click is delivered as a move followed by a press and a release at the same point.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"move 400,300", "button 0 down 400,300",
                                                 "button 0 up 400,300"}));
  log.lines.clear();
  PresentBlackFrame(platform);
  platform.PumpEvents(log);
  // "Shift down" is never released, so both the down and the up of Up (code 38) carry the shift
  // flag. A key line without down or up gives a press and a release.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"key 16 down shift", "key 38 down shift",
                                                 "key 38 up shift"}));
  log.lines.clear();
  PresentBlackFrame(platform);
  platform.PumpEvents(log);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"wheel down", "move 1,2", "button 1 down 1,2",
                                                 "button 1 up 1,2"}));
}

// No window is opened here, because "wait" lines do not depend on frames. Each WaitingForInput
// call releases exactly one wait line, so a pump without a new wait delivers nothing.
TEST(HeadlessPlatformTest, WaitEventsArriveOnlyWhenTheEngineWaits) {
  HeadlessPlatform platform;
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("wait key Enter\nwait click 5 6\n", error)) << error;
  EventLog log;
  platform.PumpEvents(log);
  EXPECT_TRUE(log.lines.empty());
  platform.WaitingForInput();
  platform.PumpEvents(log);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"key 13 down", "key 13 up"}));
  // No new WaitingForInput call, so the log stays at the two Enter lines.
  platform.PumpEvents(log);
  EXPECT_EQ(log.lines.size(), 2u);
  platform.WaitingForInput();
  platform.PumpEvents(log);
  EXPECT_EQ(log.lines.back(), "button 0 up 5,6");
}

// "+N" lines count frames from the delivery of the line before them, whatever started it.
TEST(HeadlessPlatformTest, RelativeEventsFollowTheDeliveryOfTheLineBefore) {
  // Trace: "1 activate" is due at frame 1. The engine first waits at frame 2, so "wheel up"
  // arrives then. "+2" puts "wheel down" at frame 4, "+0" puts Enter in that same frame, and "+1"
  // puts "close" at frame 5. Frames 6 and 7 stay empty.
  HeadlessPlatform platform;
  ASSERT_TRUE(platform.OpenWindow(4, 3));
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("wait wheel up\n"
                                       "+2 wheel down\n"
                                       "+0 key Enter\n"
                                       "+1 close\n"
                                       "1 activate\n",
                                       error))
      << error;
  EventLog log;
  std::vector<std::string> byFrame;
  // Pumps one frame, joins its lines with "; " into one entry, then presents so that the next call
  // is the next frame.
  auto pumpFrame = [&] {
    log.lines.clear();
    platform.PumpEvents(log);
    std::string joined;
    for (const std::string& line : log.lines) joined += (joined.empty() ? "" : "; ") + line;
    byFrame.push_back(joined);
    PresentBlackFrame(platform);
  };
  pumpFrame();  // frame 0: nothing waits yet
  pumpFrame();  // frame 1: the timed event only
  platform.WaitingForInput();
  for (int frame = 2; frame < 8; ++frame) pumpFrame();
  EXPECT_EQ(byFrame, (std::vector<std::string>{"", "activate", "wheel up", "", "wheel down; key 13 down; key 13 up",
                                               "close", "", ""}));
}

// A "wait" line written after "+N" lines comes after them, even when the engine waits again
// before they are due; the wait under way then takes it once they were delivered.
TEST(HeadlessPlatformTest, AWaitLineAfterRelativeLinesComesAfterThem) {
  HeadlessPlatform platform;
  ASSERT_TRUE(platform.OpenWindow(4, 3));
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("wait wheel up\n"
                                       "+2 wheel down\n"
                                       "+1 key Enter\n"
                                       "wait click 5 6\n"
                                       "wait close\n",
                                       error))
      << error;
  EventLog log;
  std::vector<std::string> byFrame;
  // Trace: the first wait takes "wheel up" at frame 0. "+2" and "+1" put "wheel down" at frame 2
  // and Enter at frame 3, even though the engine waits at frames 1 to 3. The click is taken by the
  // wait at frame 4, and "close" by the wait at frame 5.
  for (int frame = 0; frame < 7; ++frame) {
    platform.WaitingForInput();  // the engine waits at every frame
    log.lines.clear();
    platform.PumpEvents(log);
    std::string joined;
    for (const std::string& line : log.lines) joined += (joined.empty() ? "" : "; ") + line;
    byFrame.push_back(joined);
    PresentBlackFrame(platform);
  }
  EXPECT_EQ(byFrame, (std::vector<std::string>{"wheel up", "", "wheel down", "key 13 down; key 13 up",
                                               "move 5,6; button 0 down 5,6; button 0 up 5,6",
                                               "close", ""}));
}

// The platform starts active before any pump. Delivering "deactivate" both clears IsActive and
// reaches the receiver.
TEST(HeadlessPlatformTest, ActivationEventsChangeActivity) {
  HeadlessPlatform platform;
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("0 deactivate\n", error)) << error;
  EXPECT_TRUE(platform.IsActive());
  EventLog log;
  platform.PumpEvents(log);
  EXPECT_FALSE(platform.IsActive());
  EXPECT_EQ(log.lines, std::vector<std::string>{"deactivate"});
}

TEST(HeadlessPlatformTest, BadInputLinesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"x click 1 2", "input line 1"},
      {"\n3 click 1", "input line 2"},
      {"3 key Banana", "unknown key name"},
      {"3 key A sideways", "down"},
      {"3 wheel left", "up or down"},
      {"3 dance", "unknown event"},
      {"-1 close", "frame number"},
      {"4 close now", "no arguments"},
      {"5", "FRAME EVENT"},
      {"6 menu", "item name"},
      {"6 menu CmQSave CmQLoad", "item name"},
      {"6 menu CmQSave", "must follow"},
      {"6 rclick 1 1\n7 menu CmQSave", "input line 2: 'menu' must follow"},
      {"wait rclick 1 1\n0 menu CmQSave", "must follow"},
      {"6 rclick 1 1\n6 menu A\n6 menu B", "one 'menu'"},
      {"+3 click 1 2", "must follow a timed or wait event"},
      {"1 click 1 1\n+x click 1 2", "input line 2: '+x' is not"},
      {"1 click 1 1\n+-2 click 1 2", "'+-2' is not"},
      {"1 click 1 1\n+2 rclick 1 2\n2 menu A", "input line 3: 'menu' must follow"},
      {"menu A", "input line 1: 'menu' must follow"},
      {"1 click 1 1\nmenu", "input line 2: 'menu' needs an item name"},
      {"1 rclick 1 1\nmenu A B", "'menu' needs an item name"},
      {"wait rclick 1 1\nmenu A\nmenu B", "input line 3: one 'menu'"},
      {"wait rclick 1 1\nwait menu A\nmenu B", "input line 3: one 'menu'"},
      {"5 box Yes", "'wait box ...' or '+N box ...'"},
      {"wait box Maybe", "'box' needs a button"},
      {"wait box", "'box' needs a button"},
      {"wait box Yes No", "'box' needs a button"},
      {"3 drop", "'drop' needs the path"},
      {"3 drop   # only a comment", "'drop' needs the path"},
  };
  // A fresh platform for each case, so that no earlier script affects the parse.
  for (const auto& [script, expected] : cases) {
    HeadlessPlatform platform;
    std::string error;
    EXPECT_FALSE(platform.LoadInputScript(script, error)) << script;
    EXPECT_NE(error.find(expected), std::string::npos) << script << " -> " << error;
  }
}

// A drop line hands the rest of the line over as the dropped file's path, its words joined by
// single blanks, at its frame, its wait or after the line before.
TEST(HeadlessPlatformTest, ADropLineDropsItsPathOnTheWindow) {
  // Runs of blanks inside the path become single blanks, the trailing comment is dropped and
  // non-ASCII bytes pass through. The "+1" drop comes one presented frame after the wait that
  // delivered "voice.wav".
  HeadlessPlatform platform;
  ASSERT_TRUE(platform.OpenWindow(4, 3));
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("0 drop /tmp/some  folder/顔.BMP  # the face\n"
                                       "wait drop voice.wav\n"
                                       "+1 drop /a/b.psd\n",
                                       error))
      << error;
  EventLog log;
  platform.PumpEvents(log);
  EXPECT_EQ(log.lines, std::vector<std::string>{"drop [/tmp/some folder/顔.BMP]"});
  log.lines.clear();
  platform.WaitingForInput();
  platform.PumpEvents(log);
  EXPECT_EQ(log.lines, std::vector<std::string>{"drop [voice.wav]"});
  log.lines.clear();
  PresentBlackFrame(platform);
  platform.PumpEvents(log);
  EXPECT_EQ(log.lines, std::vector<std::string>{"drop [/a/b.psd]"});
}

// Opens a popup menu at every right-button release, as the main window does, and logs the answer.
class MenuOpener : public EventLog {
 public:
  // A menu line names an item by its second field, and ShowPopupMenu returns the first field:
  // "menu B" gives 2. Item C and item D differ from A only in the first and second flags, and the
  // later tests dismiss the menu when either of them is named.
  explicit MenuOpener(HeadlessPlatform& platform) : platform_(platform) {
    PopupMenuItem submenu{5, "Sub", "S", true, true, false, {{6, "E", "e", true, true, false, {}}}};
    PopupMenuItem hiddenSubmenu{7, "Hid", "H", false, true, false,
                                {{8, "F", "f", true, true, false, {}}}};
    menu_.items = {{1, "A", "a", true, true, false, {}},
                   {2, "B", "b", true, true, true, {}},
                   {3, "C", "c", false, true, false, {}},
                   {4, "D", "d", true, false, false, {}},
                   submenu,
                   hiddenSubmenu};
  }
  void OnMouseButton(MouseButton button, bool down, int x, int y) override {
    // Returning here without calling the base class means no button line is ever logged, so only
    // the move and the answer show up for a right click.
    if (button != MouseButton::kRight || down) return;
    // The opener itself is the receiver while the menu is open. An empty result is logged as
    // "dismissed".
    const std::optional<int> chosen = platform_.ShowPopupMenu(menu_, x, y, *this);
    lines.push_back(chosen ? "chose " + std::to_string(*chosen) : "dismissed");
  }

 private:
  HeadlessPlatform& platform_;
  PopupMenuModel menu_;
};

// Trace: frame 1 delivers the right click with answer B, then Enter. The first wait delivers the
// right click at 1,2 together with its "wait menu E" answer. The second wait delivers Space. The
// "+1" right click comes one frame later and is answered by its "+1 menu A". Each menu shown is
// recorded with its answer text, the chosen id, the position, the frame and the whole model.
TEST(HeadlessPlatformTest, AMenuLineAnswersThePopupMenuOfTheLineBefore) {
  HeadlessPlatform platform;
  ASSERT_TRUE(platform.OpenWindow(4, 3));
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("1 rclick 10 20\n"
                                       "1 menu B\n"
                                       "1 key Enter\n"
                                       "wait rclick 1 2\n"
                                       "wait menu E\n"
                                       "wait key Space\n"
                                       "+1 rclick 3 4\n"
                                       "+1 menu A\n",
                                       error))
      << error;
  MenuOpener opener(platform);
  PresentBlackFrame(platform);
  platform.PumpEvents(opener);
  EXPECT_EQ(opener.lines, (std::vector<std::string>{"move 10,20", "chose 2", "key 13 down",
                                                    "key 13 up"}));
  opener.lines.clear();
  platform.WaitingForInput();
  platform.PumpEvents(opener);
  EXPECT_EQ(opener.lines, (std::vector<std::string>{"move 1,2", "chose 6"}));
  opener.lines.clear();
  platform.WaitingForInput();
  platform.PumpEvents(opener);
  EXPECT_EQ(opener.lines, (std::vector<std::string>{"key 32 down", "key 32 up"}));
  opener.lines.clear();
  PresentBlackFrame(platform);
  platform.PumpEvents(opener);
  EXPECT_EQ(opener.lines, (std::vector<std::string>{"move 3,4", "chose 1"}));
  ASSERT_EQ(platform.PopupMenus().size(), 3u);
  const PopupMenuRecord& first = platform.PopupMenus()[0];
  EXPECT_EQ(first.answer, "B");
  EXPECT_EQ(first.chosen, 2);
  EXPECT_EQ(first.x, 10);
  EXPECT_EQ(first.y, 20);
  EXPECT_EQ(first.frame, 1);
  EXPECT_EQ(first.menu.items.size(), 6u);
}

// Plays a frame, a wait and another frame, and returns what the opener logged.
std::vector<std::string> PlayMenuInput(const std::string& input) {
  HeadlessPlatform platform;
  std::string error;
  EXPECT_TRUE(platform.LoadInputScript(input, error)) << input << " -> " << error;
  EXPECT_TRUE(platform.OpenWindow(4, 3));
  MenuOpener opener(platform);
  // Presenting before the first pump makes the lines numbered 1 due there. The "+N" lines after
  // the wait come in the final pump.
  PresentBlackFrame(platform);
  platform.PumpEvents(opener);
  platform.WaitingForInput();
  platform.PumpEvents(opener);
  PresentBlackFrame(platform);
  platform.PumpEvents(opener);
  return opener.lines;
}

// A menu line written alone answers the opener just before it, whatever that opener's timing;
// the form that repeats the timing still works.
TEST(HeadlessPlatformTest, AMenuLineAloneAnswersTheOpenerBeforeIt) {
  // The last case shows that blank lines and comment lines between an opener and its "menu" line
  // do not break the pairing. "menu none" dismisses the menu.
  const struct {
    const char* input;
    std::vector<std::string> lines;
  } cases[] = {
      {"1 rclick 10 20\nmenu B\n", {"move 10,20", "chose 2"}},
      {"wait rclick 1 2\nmenu E\n", {"move 1,2", "chose 6"}},
      {"wait rclick 1 2\nwait menu E\n", {"move 1,2", "chose 6"}},
      {"wait rclick 1 2\nmenu none\n", {"move 1,2", "dismissed"}},
      {"wait key Space\n+1 rclick 3 4\nmenu A\n", {"key 32 down", "key 32 up", "move 3,4", "chose 1"}},
      {"wait key Space\n+1 rclick 3 4\n+1 menu A\n",
       {"key 32 down", "key 32 up", "move 3,4", "chose 1"}},
      {"1 rclick 10 20  # opens the menu\n\n# the item\nmenu A\nwait rclick 1 2\nmenu B\n",
       {"move 10,20", "chose 1", "move 1,2", "chose 2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlayMenuInput(c.input), c.lines) << c.input;
}

TEST(HeadlessPlatformTest, AMenuIsDismissedUnlessItsAnswerCanBeChosen) {
  const std::pair<const char*, const char*> cases[] = {
      {"0 rclick 0 0\n0 menu A\n", "chose 1"},
      {"0 rclick 0 0\n0 menu none\n", "dismissed"},
      {"0 rclick 0 0\n0 menu C\n", "dismissed"},    // hidden
      {"0 rclick 0 0\n0 menu D\n", "dismissed"},    // disabled
      {"0 rclick 0 0\n0 menu Sub\n", "dismissed"},  // opens a submenu
      {"0 rclick 0 0\n0 menu F\n", "dismissed"},    // in a hidden submenu
      {"0 rclick 0 0\n0 menu Z\n", "dismissed"},    // no such item
      {"0 rclick 0 0\n0 key Enter\n0 menu A\n", "dismissed"},
  };
  // Each script is played in one pump at frame 0. lines[0] is the move and lines[1] the answer. In
  // the last case the key line, not the menu line, follows the right click, so the menu is
  // dismissed and "menu A" is left with nothing to answer. That leaves at most four lines: move,
  // answer, key down, key up.
  for (const auto& [script, expected] : cases) {
    HeadlessPlatform platform;
    std::string error;
    ASSERT_TRUE(platform.LoadInputScript(script, error)) << error;
    MenuOpener opener(platform);
    platform.PumpEvents(opener);
    ASSERT_GE(opener.lines.size(), 2u) << script;
    EXPECT_EQ(opener.lines[1], expected) << script;
    // A menu line no menu takes reaches nobody.
    EXPECT_LE(opener.lines.size(), 4u) << script;
  }
}

// With no queued answer, a box returns its default button. A queued answer is used by the next
// box. A request with its buttons left unset answers kOk. Every box is recorded in call order with
// its request and its answer.
TEST(HeadlessPlatformTest, MessageBoxesAreRecordedAndAnswered) {
  HeadlessPlatform platform;
  MessageBoxRequest question;
  question.text = "q";
  question.buttons = MessageBoxButtons::kYesNo;
  question.defaultButton = MessageBoxResult::kNo;
  EXPECT_EQ(platform.ShowMessageBox(question), MessageBoxResult::kNo);  // its default button
  platform.QueueMessageBoxAnswer(MessageBoxResult::kYes);
  EXPECT_EQ(platform.ShowMessageBox(question), MessageBoxResult::kYes);
  MessageBoxRequest notice;
  notice.text = "n";
  EXPECT_EQ(platform.ShowMessageBox(notice), MessageBoxResult::kOk);
  ASSERT_EQ(platform.MessageBoxes().size(), 3u);
  EXPECT_EQ(platform.MessageBoxes()[1].answer, MessageBoxResult::kYes);
  EXPECT_EQ(platform.MessageBoxes()[2].request.text, "n");
}

// Ticks start at 0 and Sleep moves them forward only by the amount given. The frame budget of 2
// asks to quit after the second presented frame.
TEST(HeadlessPlatformTest, ClockIsVirtualAndBudgetsEndTheRun) {
  HeadlessOptions options;
  options.frameLimit = 2;
  options.timeLimit = 1000;
  HeadlessPlatform platform(options);
  ASSERT_TRUE(platform.OpenWindow(4, 3));
  EXPECT_EQ(platform.Ticks(), 0u);
  platform.Sleep(600);
  EXPECT_EQ(platform.Ticks(), 600u);
  EXPECT_FALSE(platform.QuitRequested());
  PresentBlackFrame(platform);
  PresentBlackFrame(platform);
  EXPECT_TRUE(platform.QuitRequested());

  HeadlessPlatform timed(options);
  // A second platform with no window shows that the time budget alone ends the run once the clock
  // reaches 1000.
  timed.Sleep(1000);
  EXPECT_TRUE(timed.QuitRequested());
}

// The calendar time starts where the options put it and moves with the virtual clock only.
TEST(HeadlessPlatformTest, TheCalendarTimeFollowsTheVirtualClock) {
  HeadlessOptions options;
  options.wallClockStart = 1234567890;
  HeadlessPlatform platform(options);
  EXPECT_EQ(platform.WallClock(), 1234567890);
  // Whole seconds count from the start value: 999 ms moves nothing, and 999 + 2001 = 3000 ms adds
  // 3.
  platform.Sleep(999);
  EXPECT_EQ(platform.WallClock(), 1234567890);
  platform.Sleep(2001);
  EXPECT_EQ(platform.WallClock(), 1234567893);
}

TEST(HeadlessPlatformTest, PresentedFramesAreCapturedAndObserved) {
  HeadlessPlatform platform;
  ASSERT_TRUE(platform.OpenWindow(2, 2));
  int observed = 0;
  // The observer gets the frame number starting at 1 and the pixels packed at the frame's width,
  // so pixels[3] is the fifth source value, the one after the padding.
  platform.SetFrameObserver([&](int number, const std::uint32_t* pixels, int width, int height) {
    observed = number;
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(pixels[3], 0xFF0000FFu);
  });
  // Pitch 3: the third pixel of each source row is not part of the frame.
  const std::uint32_t pixels[] = {1, 2, 99, 3, 0xFF0000FFu, 99};
  platform.PresentFrame(pixels, 2, 2, 3);
  EXPECT_EQ(observed, 1);
  EXPECT_EQ(platform.LastFrame(), (std::vector<std::uint32_t>{1, 2, 3, 0xFF0000FFu}));
  // Once the window is closed, PresentFrame is neither captured nor counted, so the count stays at
  // 1.
  platform.CloseWindow();
  platform.PresentFrame(pixels, 2, 2, 3);
  EXPECT_EQ(platform.PresentedFrames(), 1);
}

}  // namespace
}  // namespace halcyra
