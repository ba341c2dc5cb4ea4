// The main window's menu commands, its right button and its keys, on the headless platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TMainForm.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "script/CScript.h"
#include "script/InputState.h"
#include "system/GameScreenMark.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

using Id = MenuItemId;
using testing::TempFolder;

const std::string kEmptyArchive(16, '\0');  // an indexed archive of 0 entries

// Records the operations the window hands on, and reports the screen states a test sets.
class RecordingOperations : public MenuOperations {
 public:
  // The three queries only report the fields below, so a test sets the screen state before acting.
  bool BacklogOpen() const override { return backlogOpen; }
  bool SaveLoadOpen() const override { return saveLoadOpen; }
  bool MessageWindowShown() const override { return messageWindowShown; }
  // Each action only appends its name to calls; tests compare that list with the sequence they
  // expect.
  void NextChoice() override { calls.push_back("NextChoice"); }
  void CloseBacklog() override { calls.push_back("CloseBacklog"); }
  void CloseSaveLoad() override { calls.push_back("CloseSaveLoad"); }
  void ShowOptions() override { calls.push_back("ShowOptions"); }
  void ShowKeyHelp() override { calls.push_back("ShowKeyHelp"); }
  void ShowAbout() override { calls.push_back("ShowAbout"); }
  void OpenManual() override { calls.push_back("OpenManual"); }
  void MoveWindowToStandardPlace() override { calls.push_back("MoveWindowToStandardPlace"); }
  // An empty fontChoice plays the part of a cancelled dialog: the call returns false and choice is
  // left untouched.
  bool RunFontDialog(FontChoice& choice) override {
    calls.push_back("RunFontDialog");
    if (!fontChoice) return false;
    choice = *fontChoice;
    return true;
  }
  // The address is recorded with the call so tests can check the requested page. homePageOpens
  // decides whether opening succeeds.
  bool OpenHomePage(std::string_view address) override {
    calls.push_back("OpenHomePage " + std::string(address));
    return homePageOpens;
  }
  // Commands are recorded by their numeric MenuCommand value, in the same format that DebugCall
  // builds.
  void RunDebugCommand(MenuCommand command) override {
    calls.push_back("Debug " + std::to_string(static_cast<int>(command)));
  }

  bool backlogOpen = false;
  bool saveLoadOpen = false;
  bool messageWindowShown = false;
  std::optional<FontChoice> fontChoice;
  bool homePageOpens = false;
  std::vector<std::string> calls;
};

// Builds exactly the string RunDebugCommand records, so expected and recorded calls compare equal.
std::string DebugCall(MenuCommand command) {
  return "Debug " + std::to_string(static_cast<int>(command));
}

// A game folder whose title script counts its starts in A and then waits, and a window on the
// headless platform.
class MenuCommandsTest : public ::testing::Test {
 protected:
  MenuCommandsTest() {
    // Variable A counts the title script's starts; the archives are indexed ones with no entries.
    game_.Write("scr/open.scr", "N\r\nA+=1\r\nwait 100000\r\n");
    for (const char* archive : {"scr.dat", "cg.dat", "wav.dat"}) game_.Write(archive, kEmptyArchive);
    game_.Write("game.ini", "[Game]\r\nTitle=Tale\r\nVersion=1.0\r\n");
    // Both limits cap each headless Run, so a waiting script cannot keep a test going forever.
    options_.frameLimit = 30;
    options_.timeLimit = 60000;
  }
  // Restores the working directory captured in startFolder_, so a test that changes it leaves
  // later tests unaffected.
  ~MenuCommandsTest() override { std::filesystem::current_path(startFolder_); }

  // Builds a form without starting it. Its executable path lies inside the temporary game folder,
  // the OpenDebugMode argument turns on debug mode, and the recording operations are attached
  // every time.
  std::unique_ptr<TMainForm> MakeForm(bool debug = false) {
    MainFormOptions form;
    form.forceSoftware = true;
    form.executablePath = game_.File("halcyra");
    if (debug) form.arguments = {"OpenDebugMode"};
    auto made = std::make_unique<TMainForm>(*platform_, form);
    made->SetMenuOperations(&operations_);
    return made;
  }
  // A form started up as the program starts it, without running its frame loop.
  std::unique_ptr<TMainForm> StartForm(bool debug = false) {
    // The headless window is opened before StartUp runs on it.
    EXPECT_TRUE(platform_->OpenWindow(800, 600));
    auto form = MakeForm(debug);
    form->StartUp();
    return form;
  }
  void LoadInput(const std::string& input) {
    std::string error;
    // A malformed input script fails the test at once and shows the parser's error.
    ASSERT_TRUE(platform_->LoadInputScript(input, error)) << error;
  }
  std::vector<std::string> BoxTexts() const {
    // The texts come back in the order the boxes were shown, converted from Shift JIS.
    std::vector<std::string> texts;
    for (const MessageBoxRecord& box : platform_->MessageBoxes()) {
      texts.push_back(ShiftJisToUtf8(box.request.text));
    }
    return texts;
  }

  // Declared first, so it is captured before the temporary folder and platform members are built,
  // following member declaration order.
  const std::filesystem::path startFolder_ = std::filesystem::current_path();
  TempFolder game_;
  HeadlessOptions options_;
  // Tests replace this with a fresh platform per case, so message boxes, popups and queued answers
  // from earlier cases do not carry over. options_ is read at each creation.
  std::unique_ptr<HeadlessPlatform> platform_ = std::make_unique<HeadlessPlatform>(options_);
  // The recorder outlives every form in a test, so tests clear calls themselves between cases.
  RecordingOperations operations_;
};

TEST_F(MenuCommandsTest, TheTitleQuestionReturnsToTheTitleOnlyOnYes) {
  for (const MessageBoxResult answer : {MessageBoxResult::kYes, MessageBoxResult::kNo}) {
    for (const Id item : {Id::kMnTitle, Id::kCmTitle}) {
      // A fresh platform per pass holds exactly one queued answer, so exactly one question can be
      // answered.
      platform_ = std::make_unique<HeadlessPlatform>(options_);
      platform_->QueueMessageBoxAnswer(answer);
      auto form = MakeForm();
      form->ExecuteMenuItem(item);
      ASSERT_EQ(platform_->MessageBoxes().size(), 1u);
      const MessageBoxRequest& question = platform_->MessageBoxes()[0].request;
      EXPECT_EQ(ShiftJisToUtf8(question.text), "タイトル画面に戻りますか？");
      EXPECT_EQ(ShiftJisToUtf8(question.caption), "確認");
      EXPECT_EQ(question.buttons, MessageBoxButtons::kYesNo);
      EXPECT_EQ(question.defaultButton, MessageBoxResult::kNo);
      EXPECT_EQ(question.icon, MessageBoxIcon::kQuestion);
      // Only Yes sets TitleRequested; the question is asked with No as the default button.
      EXPECT_EQ(form->TitleRequested(), answer == MessageBoxResult::kYes);
    }
  }
}

// The title menu is the title already: while it shows, its return item is disabled and asks
// nothing, whichever way it is reached.
TEST_F(MenuCommandsTest, TheTitleItemIsDisabledWhileTheTitleMenuShows) {
  for (const bool titleMenu : {true, false}) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    platform_->QueueMessageBoxAnswer(MessageBoxResult::kYes);
    auto form = MakeForm();
    // The form is only made, not started, so the engine flag is set directly. The item's enabled
    // flag follows it without any popup preparation.
    form->GetEngine().titleMenuActive = titleMenu;
    EXPECT_EQ(form->Menu().Item(Id::kMnTitle).enabled, !titleMenu);
    form->ExecuteMenuItem(Id::kMnTitle);
    // The disabled item asks no question and so requests nothing.
    EXPECT_EQ(platform_->MessageBoxes().size(), titleMenu ? 0u : 1u);
    EXPECT_EQ(form->TitleRequested(), !titleMenu);
  }
}

// A whole run: the title item chosen from the context menu through the input script; Yes makes
// the frame loop start the title script again.
TEST_F(MenuCommandsTest, ARunChoosesTheTitleItemFromTheContextMenu) {
  for (const MessageBoxResult answer : {MessageBoxResult::kYes, MessageBoxResult::kNo}) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    platform_->QueueMessageBoxAnswer(answer);
    // Each input line begins with the frame number it acts on. A right click at 300,200 opens the
    // context menu, and the next line chooses CmTitle from it.
    LoadInput("5 rclick 300 200\n5 menu CmTitle\n");
    auto form = MakeForm(true);  // debug mode: the menu opens outside waits for input
    ASSERT_TRUE(form->Run());
    ASSERT_EQ(platform_->PopupMenus().size(), 1u);
    EXPECT_EQ(platform_->PopupMenus()[0].chosen, static_cast<int>(Id::kCmTitle));
    EXPECT_EQ(platform_->PopupMenus()[0].x, 300);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"タイトル画面に戻りますか？"});
    // Variable 0 is A. The title script ran once at start, and once more after Yes, so 2 means the
    // title restarted.
    EXPECT_EQ(form->GetEngine().state->variables[0], answer == MessageBoxResult::kYes ? 2 : 1);
    // The right click opened the menu, so it did not also latch Cancel.
    EXPECT_FALSE(form->GetEngine().input.IsLatched(kInputCancel));
  }
}

TEST_F(MenuCommandsTest, TheRightButtonOpensTheMenuOnlyWhileThePlayerIsWaitedFor) {
  struct Case {
    bool context, waiting, debug, backlogOpen, saveLoadOpen;
    bool opens;
    bool gameScreen = false;  // options, extras: the right button leaves them as Escape does
  };
  // From the table, the menu opens only with the context setting on and outside a game screen
  // mark. It then opens either while the player is waited for with neither backlog nor save/load
  // open, or in debug mode regardless of waiting or the backlog.
  const Case cases[] = {
      {true, true, false, false, false, true},
      {false, true, false, false, false, false},
      {true, false, false, false, false, false},
      {true, true, false, true, false, false},
      {true, true, false, false, true, false},
      {true, false, true, false, false, true},
      {true, false, true, true, false, true},
      {false, false, true, false, false, false},
      {true, true, false, false, false, false, true},
      {true, true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    auto form = MakeForm(c.debug);
    form->GetSettings().key.context = c.context;
    form->GetEngine().waitingForInput = c.waiting;
    operations_.backlogOpen = c.backlogOpen;
    operations_.saveLoadOpen = c.saveLoadOpen;
    // The mark is built with the case's flag and lives until the end of the iteration, covering
    // both button events.
    const GameScreenMark screen(c.gameScreen);
    form->OnMouseButton(MouseButton::kRight, true, 40, 50);
    form->OnMouseButton(MouseButton::kRight, false, 40, 50);
    const InputState& input = form->GetEngine().input;
    SCOPED_TRACE(::testing::Message() << c.context << c.waiting << c.debug << c.backlogOpen
                                    << c.saveLoadOpen << c.gameScreen);
    EXPECT_EQ(platform_->PopupMenus().size(), c.opens ? 1u : 0u);
    // When no menu opens, the right button acts as a latched Cancel instead. Either way, no button
    // is left held after the release.
    EXPECT_EQ(input.IsLatched(kInputCancel), !c.opens);
    EXPECT_EQ(input.Held(), 0u);
    if (c.opens) {
      EXPECT_EQ(platform_->PopupMenus()[0].x, 40);
      EXPECT_EQ(platform_->PopupMenus()[0].y, 50);
    }
  }
}

// Without operations of its own the window asks the engine: the message window's visibility, the
// backlog, and the save items' enabled flags and dated captions kept by the save code.
TEST_F(MenuCommandsTest, TheScenarioOperationsPrepareTheContextMenuFromTheEngine) {
  struct Case {
    bool windowShown, backlogOpen;
  };
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    auto form = MakeForm();
    // Dropping the recording operations makes the form read the message window, backlog and save
    // menu state from the engine instead.
    form->SetMenuOperations(nullptr);
    Engine& engine = form->GetEngine();
    engine.waitingForInput = true;
    engine.message.windowShown = c.windowShown;
    engine.backlogOpen = c.backlogOpen;
    // The save menu fields decide CmPrev's and CmQLoad's enabled flags and supply their captions,
    // which reach the popup as raw strings, unconverted.
    engine.saveMenu.cmPrev = false;
    engine.saveMenu.prevCaption = "Prev 2026/01/02 03:04";
    engine.saveMenu.cmQLoad = true;
    engine.saveMenu.quickLoadCaption = "QLoad 2026/05/06 07:08";
    form->OnMouseButton(MouseButton::kRight, true, 40, 50);
    form->OnMouseButton(MouseButton::kRight, false, 40, 50);
    SCOPED_TRACE(::testing::Message() << c.windowShown << c.backlogOpen);
    // With the backlog open outside debug mode, the right button opens no menu.
    ASSERT_EQ(platform_->PopupMenus().size(), c.backlogOpen ? 0u : 1u);
    if (c.backlogOpen) continue;
    const std::vector<PopupMenuItem>& items = platform_->PopupMenus()[0].menu.items;
    // Returns a copy of the item. An unknown name records a failure and yields a default item, so
    // the remaining checks still run.
    auto item = [&](const std::string& name) {
      for (const PopupMenuItem& each : items) {
        if (each.name == name) return each;
      }
      ADD_FAILURE() << name;
      return PopupMenuItem{};
    };
    // CmPrev's visibility follows the message window, while its disabled state comes from the save
    // menu field.
    EXPECT_EQ(item("CmPrev").visible, c.windowShown);
    EXPECT_FALSE(item("CmPrev").enabled);
    EXPECT_EQ(item("CmPrev").caption, "Prev 2026/01/02 03:04");
    EXPECT_TRUE(item("CmQLoad").enabled);
    EXPECT_EQ(item("CmQLoad").caption, "QLoad 2026/05/06 07:08");
    const PopupMenuItem* hide = FindChoosableItem(items, "CmHide");
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(ShiftJisToUtf8(hide->caption),
              c.windowShown ? "ウィンドウを隠す(&W)" : "ウィンドウを表示する(&W)");
  }
}

// The items the context menu offers depend on the screen: a hidden item cannot be chosen.
TEST_F(MenuCommandsTest, AWaitingGameTakesAContextMenuItemFromTheInputScript) {
  for (const bool windowShown : {true, false}) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    auto form = StartForm();
    operations_.messageWindowShown = windowShown;
    form->GetEngine().waitingForInput = true;
    // Two right clicks, each followed by a choice by name, all in frame 0, which ProcessMessages
    // handles.
    LoadInput("0 rclick 10 10\n0 menu CmQSave\n0 rclick 10 10\n0 menu CmHide\n");
    form->ProcessMessages();
    // CmQSave is not offered while the message window is hidden, so choosing it by name then
    // raises nothing. CmHide is offered either way.
    EXPECT_EQ(form->GetEngine().requests.quickSave, windowShown);
    EXPECT_TRUE(form->GetEngine().requests.hideWindow);
    ASSERT_EQ(platform_->PopupMenus().size(), 2u);
    // The second popup is the one from which CmHide was chosen.
    const PopupMenuItem* hide = FindChoosableItem(platform_->PopupMenus()[1].menu.items, "CmHide");
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(ShiftJisToUtf8(hide->caption),
              windowShown ? "ウィンドウを隠す(&W)" : "ウィンドウを表示する(&W)");
  }
}

TEST_F(MenuCommandsTest, AltEnterFromTheKeyboardSwitchesTheDisplayBothWays) {
  // Twelve frames leave room for toggles at frames 3 and 6 before the check at frame 10.
  options_.frameLimit = 12;
  for (const bool twice : {false, true}) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    std::string input = "3 key Alt down\n3 key Enter\n3 key Alt up\n";
    if (twice) input += "6 key Alt down\n6 key Enter\n6 key Alt up\n";
    LoadInput(input);
    // The window is back at the desktop mode once the run ends, so look during the run.
    bool fullScreenAtFrame10 = false;
    HeadlessPlatform& platform = *platform_;
    // The observer runs for each frame during Run, so the screen mode is captured at frame 10,
    // before the run's end returns the window to desktop mode.
    platform.SetFrameObserver([&](int frame, const std::uint32_t*, int, int) {
      if (frame == 10) fullScreenAtFrame10 = platform.IsFullScreen();
    });
    auto form = MakeForm();
    ASSERT_TRUE(form->Run());
    // One Alt+Enter leaves the display in full screen; a second one brings it back to the window.
    EXPECT_EQ(fullScreenAtFrame10, !twice);
    EXPECT_EQ(form->FullScreenItemChecked(), !twice);
    EXPECT_EQ(form->WindowItemChecked(), twice);
    // Only the keyboard switch sets DisplaySwitched.
    EXPECT_TRUE(form->DisplaySwitched());
    // No click reached the waiting title script.
    EXPECT_EQ(form->GetEngine().state->variables['C' - 'A'], 0);
  }
}

TEST_F(MenuCommandsTest, EnterWithoutAltAdvancesAndLeavesTheDisplay) {
  auto form = StartForm();
  // Enter without Alt latches Advance instead of switching the display.
  form->OnKey(kKeyEnter, true, false, false);
  EXPECT_FALSE(platform_->IsFullScreen());
  EXPECT_FALSE(form->DisplaySwitched());
  EXPECT_TRUE(form->GetEngine().input.IsLatched(kInputAdvance));
}

TEST_F(MenuCommandsTest, TheDisplayItemsSwitchToTheirOwnMode) {
  struct Step {
    Id item;
    bool fullScreenAfter;
  };
  // MnWindow and MnFull16 each set one mode, and choosing them again changes nothing. CmDisp
  // toggles on every choice.
  const Step steps[] = {
      {Id::kMnWindow, false},  // already in a window
      {Id::kMnFull32, false},  // hidden, does nothing
      {Id::kMnFull16, true},  {Id::kMnFull16, true}, {Id::kCmDisp, false},
      {Id::kCmDisp, true},    {Id::kMnWindow, false},
  };
  auto form = StartForm();
  for (const Step& step : steps) {
    form->ExecuteMenuItem(step.item);
    EXPECT_EQ(platform_->IsFullScreen(), step.fullScreenAfter) << static_cast<int>(step.item);
    EXPECT_EQ(form->FullScreenItemChecked(), step.fullScreenAfter);
    EXPECT_EQ(form->WindowItemChecked(), !step.fullScreenAfter);
  }
  EXPECT_FALSE(form->DisplaySwitched());  // only the keyboard's switch says so
}

TEST_F(MenuCommandsTest, AutoAndSkipItemsSwitchTheModesAndTheirCaptions) {
  struct Case {
    bool autoBefore, skipBefore;
    Id item;
    bool autoAfter, skipAfter;
    const char* autoCaption;
    const char* skipCaption;
  };
  // kMnSkip toggles auto and turns skip off; kMnSkip2 toggles skip and turns auto off. After any
  // item, at most one mode runs.
  const Case cases[] = {
      {false, true, Id::kMnSkip, true, false, "自動再生中(&A)", "スキップ(&S)"},
      {true, false, Id::kMnSkip, false, false, "自動再生(&A)", "スキップ(&S)"},
      {true, false, Id::kMnSkip2, false, true, "自動再生(&A)", "スキップ中(&S)"},
      {false, true, Id::kMnSkip2, false, false, "自動再生(&A)", "スキップ(&S)"},
      {false, false, Id::kMnSkip2, false, true, "自動再生(&A)", "スキップ中(&S)"},
  };
  // One form serves every case; each case sets both modes before choosing the item.
  auto form = StartForm();
  Engine& engine = form->GetEngine();
  for (const Case& c : cases) {
    engine.autoMode = c.autoBefore;
    engine.skipMode = c.skipBefore;
    form->ExecuteMenuItem(c.item);
    EXPECT_EQ(engine.autoMode, c.autoAfter);
    EXPECT_EQ(engine.skipMode, c.skipAfter);
    EXPECT_EQ(ShiftJisToUtf8(form->Menu().Item(Id::kMnSkip).caption), c.autoCaption);
    EXPECT_EQ(ShiftJisToUtf8(form->Menu().Item(Id::kMnSkip2).caption), c.skipCaption);
  }
}

TEST_F(MenuCommandsTest, RequestItemsRaiseTheirRequests) {
  struct Case {
    Id item;
    // A pointer to member names the one flag each item is expected to raise.
    bool PlayRequests::*request;
  };
  const Case cases[] = {
      {Id::kMnQSave, &PlayRequests::quickSave}, {Id::kCmQSave, &PlayRequests::quickSave},
      {Id::kMnPrev, &PlayRequests::previousChoice}, {Id::kCmPrev, &PlayRequests::previousChoice},
      {Id::kCmHide, &PlayRequests::hideWindow},
  };
  for (const Case& c : cases) {
    // A new form per case starts with no requests, so only this item's request can be set.
    auto form = MakeForm();
    form->ExecuteMenuItem(c.item);
    PlayRequests expected;
    expected.*c.request = true;
    const PlayRequests& raised = form->GetEngine().requests;
    EXPECT_EQ(raised.quickSave, expected.quickSave) << static_cast<int>(c.item);
    // None of these items raises quickLoad.
    EXPECT_EQ(raised.quickLoad, false);
    EXPECT_EQ(raised.previousChoice, expected.previousChoice) << static_cast<int>(c.item);
    EXPECT_EQ(raised.hideWindow, expected.hideWindow) << static_cast<int>(c.item);
  }
}

TEST_F(MenuCommandsTest, QuickLoadIsRequestedOnlyWhenThereIsAQuickSave) {
  auto form = StartForm(true);  // debug mode keeps the quick save a test writes
  for (const Id item : {Id::kMnQLoad, Id::kCmQLoad}) {
    // Requests are cleared before each item, so a stale quickLoad cannot pass the first check.
    form->GetEngine().requests = PlayRequests();
    form->ExecuteMenuItem(item);
    EXPECT_FALSE(form->GetEngine().requests.quickLoad);
    // Quick load is requested only once this quick save file exists. Removing it afterwards lets
    // the next item start with none.
    game_.Write("Save800.dat", "quick");
    form->ExecuteMenuItem(item);
    EXPECT_TRUE(form->GetEngine().requests.quickLoad);
    std::filesystem::remove(game_.File("Save800.dat"));
  }
}

TEST_F(MenuCommandsTest, TheStandardFontItemRestoresTheGothicFace) {
  // The ini sets another face and style 3, which makes the first font bold before the item runs.
  game_.Write("halcyra.ini", "[Font]\r\nName=Other\r\nStyle=3\r\n");
  auto form = StartForm();
  ASSERT_TRUE(form->Fonts()[0]->Bold());
  form->ExecuteMenuItem(Id::kMnFontNormal);
  // The standard item resets the face and style 0 in both the form and its settings, and rebuilds
  // every font to match.
  EXPECT_EQ(ShiftJisToUtf8(form->FontName()), "ＭＳ ゴシック");
  EXPECT_EQ(form->FontStyle(), 0);
  EXPECT_EQ(form->GetSettings().font.name, form->FontName());
  EXPECT_EQ(form->GetSettings().font.style, 0);
  EXPECT_TRUE(form->FontChanged());
  for (const TextFont* font : form->Fonts()) {
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->Bold());
    EXPECT_FALSE(font->Italic());
    EXPECT_EQ(font->Face(), form->FontName());
  }
}

TEST_F(MenuCommandsTest, TheFontDialogsChoiceGivesTheStyle) {
  struct Case {
    bool bold, italic, underline, strikeOut;
    int style;  // from an old style of 2
  };
  // Styles 0 to 3 follow bold and italic. With underline or strike out chosen, the style stays at
  // the old 2 whatever bold says.
  const Case cases[] = {
      {false, false, false, false, 0}, {true, false, false, false, 1},
      {false, true, false, false, 2},  {true, true, false, false, 3},
      {true, false, true, false, 2},   {false, false, false, true, 2},
  };
  game_.Write("halcyra.ini", "[Font]\r\nStyle=2\r\n");
  for (const Case& c : cases) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    auto form = StartForm();
    // Each pass starts a new form on the same ini, so every case begins from style 2.
    operations_.fontChoice = FontChoice{"Chosen", c.bold, c.italic, c.underline, c.strikeOut};
    form->ExecuteMenuItem(Id::kMnFont);
    EXPECT_EQ(form->FontStyle(), c.style);
    EXPECT_EQ(form->FontName(), "Chosen");
    // The second font is bold exactly for styles 1 and 3.
    EXPECT_EQ(form->Fonts()[1]->Bold(), c.style == 1 || c.style == 3);
    EXPECT_TRUE(form->FontChanged());
  }
  // A cancelled dialog changes nothing.
  operations_.fontChoice.reset();
  auto form = StartForm();
  const TextFont* before = form->Fonts()[1];
  form->ExecuteMenuItem(Id::kMnFont);
  EXPECT_EQ(form->Fonts()[1], before);  // the fonts were not made again
  EXPECT_NE(form->FontName(), "Chosen");
  EXPECT_EQ(form->FontStyle(), 2);
}

TEST_F(MenuCommandsTest, TheDragItemsSetTheWindowDragSetting) {
  // Drag settings 0, 1 and 2 belong to None, Free and UpDown. The cases run on one form in a mixed
  // order, so each item must overwrite the previous value.
  const std::pair<Id, int> cases[] = {
      {Id::kCmWinDragUpDown, 2}, {Id::kCmWinDragNone, 0}, {Id::kCmWinDragFree, 1}};
  auto form = MakeForm();
  for (const auto& [item, drag] : cases) {
    form->ExecuteMenuItem(item);
    EXPECT_EQ(form->GetSettings().window.drag, drag);
  }
}

TEST_F(MenuCommandsTest, ItemsOfLaterPartsRouteToTheirOperations) {
  // Each item must call exactly one operation; debug items pass their MenuCommand through
  // RunDebugCommand.
  const std::pair<Id, std::string> cases[] = {
      {Id::kMnNext, "NextChoice"},
      {Id::kCmNext, "NextChoice"},
      {Id::kCmLogClose, "CloseBacklog"},
      {Id::kCmLoadClose, "CloseSaveLoad"},
      {Id::kMnOption, "ShowOptions"},
      {Id::kCmOption, "ShowOptions"},
      {Id::kMnKeyHelp, "ShowKeyHelp"},
      {Id::kMnVersion, "ShowAbout"},
      {Id::kMnManual, "OpenManual"},
      {Id::kMnWinDef, "MoveWindowToStandardPlace"},
      {Id::kMnNowLine, DebugCall(MenuCommand::kNowLine)},
      {Id::kCmDebugCopy, DebugCall(MenuCommand::kDebugCopy)},
      {Id::kMnMakeCg, DebugCall(MenuCommand::kMakeCg)},
      {Id::kCmDebugSelect, DebugCall(MenuCommand::kDebugSelect)},
      {Id::kCmOmake, DebugCall(MenuCommand::kOmake)},
  };
  auto form = MakeForm();
  for (const auto& [item, call] : cases) {
    // Calls are cleared per item, so each comparison sees only that item's calls.
    operations_.calls.clear();
    form->ExecuteMenuItem(item);
    EXPECT_EQ(operations_.calls, std::vector<std::string>{call}) << static_cast<int>(item);
  }
  operations_.calls.clear();
  // These three items reach no operation.
  for (const Id item : {Id::kMnNone, Id::kCmWinDrag, Id::kMnDebug}) form->ExecuteMenuItem(item);
  // MnKaisouExit calls no operation and shows no box. It sets MenuRequested and asks the engine to
  // leave the replay.
  form->ExecuteMenuItem(Id::kMnKaisouExit);
  EXPECT_TRUE(operations_.calls.empty());
  EXPECT_TRUE(form->MenuRequested());
  EXPECT_TRUE(form->GetEngine().requests.leaveReplay);  // the running replay's wait leaves it
  EXPECT_TRUE(platform_->MessageBoxes().empty());
}

TEST_F(MenuCommandsTest, TheHomePageItemReportsAFailureToOpen) {
  for (const bool opens : {true, false}) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    operations_.homePageOpens = opens;
    auto form = MakeForm();
    form->ExecuteMenuItem(Id::kMnHP);
    // The address is a fixed one that the form hands to the operations.
    EXPECT_EQ(operations_.calls.back(), "OpenHomePage https://www.quillforge.example/");
    // Only a failure to open shows a box. Its caption is the game's title and version from
    // game.ini, joined by a space.
    EXPECT_EQ(BoxTexts(), opens ? std::vector<std::string>{}
                                : std::vector<std::string>{"起動エラー"});
    if (!opens) {
      EXPECT_EQ(platform_->MessageBoxes()[0].request.caption, "Tale 1.0");
    }
  }
}

// What a player reaches from the keyboard and the context menu's help submenu, through the input
// lines of a whole run: F1 (outside debug mode, where it stays the load key) and the main menu's
// help items by their own names.
TEST_F(MenuCommandsTest, F1AndTheHelpSubmenuReachTheHelpItems) {
  struct Case {
    bool debug;
    const char* input;
    std::vector<std::string> calls;
  };
  // In normal mode F1 shows the key help. In debug mode it latches the load key and calls nothing.
  // The submenu cases choose the main-menu items by their own names.
  const Case cases[] = {
      {false, "5 key F1\n", {"ShowKeyHelp"}},
      {true, "5 key F1\n", {}},
      {true, "5 rclick 300 200\n5 menu MnKeyHelp\n", {"ShowKeyHelp"}},
      {true, "5 rclick 300 200\n5 menu MnVersion\n", {"ShowAbout"}},
      {true, "5 rclick 300 200\n5 menu MnHP\n", {"OpenHomePage https://www.quillforge.example/"}},
  };
  for (const Case& c : cases) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    operations_.calls.clear();
    // Opening always succeeds here, so the home page case shows no box.
    operations_.homePageOpens = true;
    LoadInput(c.input);
    auto form = MakeForm(c.debug);
    ASSERT_TRUE(form->Run());
    EXPECT_EQ(operations_.calls, c.calls) << c.input;
    // The load key is latched only in the debug F1 case, the one case with no calls.
    EXPECT_EQ(form->GetEngine().input.IsLatched(kInputLoadKey), c.debug && c.calls.empty()) << c.input;
  }
}

TEST_F(MenuCommandsTest, TheExitItemsAskTheQuitQuestion) {
  for (const Id item : {Id::kMnExit, Id::kCmExit}) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    // Yes answers the quit question, so the form then reports that it is closing.
    platform_->QueueMessageBoxAnswer(MessageBoxResult::kYes);
    auto form = StartForm();
    form->ExecuteMenuItem(item);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"本当に終了してもよろしいですか？"});
    EXPECT_TRUE(form->IsClosing());
  }
}

// Debug mode's letters stand in for the detached debug menu; elsewhere they do nothing.
TEST_F(MenuCommandsTest, DebugLettersRunTheDebugCommands) {
  const std::pair<char, MenuCommand> letters[] = {
      {'C', MenuCommand::kDebugCopy}, {'D', MenuCommand::kNowLine}, {'E', MenuCommand::kEditor},
      {'F', MenuCommand::kFlag},      {'J', MenuCommand::kJump},    {'N', MenuCommand::kNextScript}};
  for (const bool debug : {false, true}) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    operations_.calls.clear();
    auto form = MakeForm(debug);
    std::vector<std::string> expected;
    for (const auto& [letter, command] : letters) {
      // Letter key codes run in order from kKeyA, so each letter is offset from 'A'.
      form->OnKey(kKeyA + (letter - 'A'), true, false, false);
      form->OnKey(kKeyA + (letter - 'A'), false, false, false);
      if (debug) expected.push_back(DebugCall(command));
    }
    // T is pressed without release. In debug mode it asks the title question; in normal mode it
    // asks nothing.
    form->OnKey(kKeyA + ('T' - 'A'), true, false, false);
    EXPECT_EQ(operations_.calls, expected) << debug;
    EXPECT_EQ(BoxTexts(), debug ? std::vector<std::string>{"タイトル画面に戻りますか？"}
                                : std::vector<std::string>{});
    // No letter latched any input, in either mode.
    EXPECT_EQ(form->GetEngine().input.Latched(), 0u);
  }
}

// The debug switches, run by the game's own operations: in debug mode an item switches its field
// and both menus tick it; in normal mode nothing changes. Placeholders for missing pictures are
// on from the start of a debug run. A return to the title ends automatic choosing.
TEST_F(MenuCommandsTest, DebugSwitchItemsToggleTheirSwitchesOnlyInDebugMode) {
  using Id = MenuItemId;
  struct Case {
    Id item;
    Id twin;
    bool Engine::*field;
    bool onInDebugRuns;  // before the item is chosen
  };
  // twin is the matching item in the other menu. MnMakeCg has no other item, so it is its own
  // twin.
  const Case cases[] = {
      {Id::kCmOmake, Id::kMnOmake, &Engine::allExtras, false},
      {Id::kMnMakeCg, Id::kMnMakeCg, &Engine::makePlaceholders, true},
      {Id::kCmDebugRoot, Id::kMnDebugRoot, &Engine::ignoreBranches, false},
      {Id::kMnDebugSelect, Id::kCmDebugSelect, &Engine::chooseAutomatically, false}};
  for (const bool debug : {false, true}) {
    auto form = StartForm(debug);
    form->SetMenuOperations(nullptr);
    for (const Case& c : cases) {
      // Only makePlaceholders starts on, and only in debug runs.
      const bool on = debug && c.onInDebugRuns;
      EXPECT_EQ(form->GetEngine().*c.field, on) << static_cast<int>(c.item);
      EXPECT_EQ(form->Menu().Item(c.item).checked, on) << static_cast<int>(c.item);
      form->ExecuteMenuItem(c.item);
      // In debug mode choosing the item flips the field and ticks or unticks both items. In normal
      // mode the field stays false.
      EXPECT_EQ(form->GetEngine().*c.field, debug && !on) << static_cast<int>(c.item);
      EXPECT_EQ(form->Menu().Item(c.twin).checked, debug && !on) << static_cast<int>(c.item);
      EXPECT_EQ(form->Menu().Item(c.item).checked, debug && !on) << static_cast<int>(c.item);
    }
    // After the loop, automatic choosing is on in debug mode and this item turns it off. Once it
    // is on again, ReturnToTitle turns it off and unticks the item, while ignoreBranches keeps its
    // value.
    form->ExecuteMenuItem(Id::kCmDebugSelect);
    EXPECT_FALSE(form->GetEngine().chooseAutomatically);
    form->ExecuteMenuItem(Id::kCmDebugSelect);
    form->ReturnToTitle();
    EXPECT_FALSE(form->GetEngine().chooseAutomatically);
    EXPECT_FALSE(form->Menu().Item(Id::kCmDebugSelect).checked);
    EXPECT_EQ(form->GetEngine().ignoreBranches, debug);  // the other switches stay
  }
}

// Line copy, the jump and the next-script skip are debug mode's only: from their (hidden) items in
// normal mode they copy nothing, open no dialog and start no skip.
TEST_F(MenuCommandsTest, CopyJumpAndNextScriptWorkOnlyInDebugMode) {
  for (const bool debug : {false, true}) {
    platform_ = std::make_unique<HeadlessPlatform>(options_);
    auto form = StartForm(debug);
    form->SetMenuOperations(nullptr);
    form->ExecuteMenuItem(MenuItemId::kCmDebugCopy);
    // Only in debug mode does the copy put text beginning with "open (" on the clipboard.
    EXPECT_EQ(platform_->ClipboardText().rfind("open (", 0) == 0, debug) << debug;
    form->ExecuteMenuItem(MenuItemId::kCmJump);  // no input answers it: cancelled
    EXPECT_EQ(platform_->Dialogs().size(), debug ? 1u : 0u);
    // Cancelling the jump dialog leaves the jump target at 0.
    EXPECT_EQ(form->GetEngine().jumpTargetLine, 0);
    form->ExecuteMenuItem(MenuItemId::kCmNextScr);
    // Only in debug mode does the next-script item set kJumpToNextScript as the target and put the
    // script into fast forward.
    EXPECT_EQ(form->GetEngine().jumpTargetLine, debug ? Engine::kJumpToNextScript : 0);
    EXPECT_EQ(form->Script()->IsFastForward(), debug);
  }
}

}  // namespace
}  // namespace halcyra
