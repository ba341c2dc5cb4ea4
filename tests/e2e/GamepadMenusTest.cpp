#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/Dialog.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/SdlPlatform.h"
#include "tests/e2e/SoftwareWindowChild.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/IgnoredEvents.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

// A virtual game controller that plays a list of button changes, one each time SDL reads the
// pads once the game has opened it as a game controller: an open menu, box or dialog reads them
// at least once a frame, and a key the pad gives ends the frame's input, so every press is seen
// in a frame of its own.
class ScriptedPad {
 public:
  ScriptedPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.Update = &ScriptedPad::Update;
    desc.userdata = this;
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
  }
  ~ScriptedPad() {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
  }
  ScriptedPad(const ScriptedPad&) = delete;
  ScriptedPad& operator=(const ScriptedPad&) = delete;

  bool IsAttached() const { return joystick_ != nullptr; }
  // Readings of the pad in which nothing changes.
  void Wait(int readings) { steps_.insert(steps_.end(), readings, Step{}); }
  void Press(SDL_GameControllerButton button) {
    steps_.push_back({button, true});
    steps_.push_back({button, false});
  }

 private:
  struct Step {
    int button = -1;  // -1: nothing changes
    bool down = false;
  };
  static void Update(void* userdata) {
    auto& pad = *static_cast<ScriptedPad*>(userdata);
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick_);
    if (pad.next_ >= pad.steps_.size() || SDL_GameControllerFromInstanceID(id) == nullptr) return;
    const Step step = pad.steps_[pad.next_++];
    if (step.button >= 0) SDL_JoystickSetVirtualButton(pad.joystick_, step.button, step.down);
  }

  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

// The game's side of the window: the right button's release opens the menu at the pointer, as
// the game's own form does; its choice is kept.
class MenuOpeningSink : public testing::IgnoredEvents {
 public:
  MenuOpeningSink(Platform& platform, PopupMenuModel menu)
      : platform_(platform), menu_(std::move(menu)) {}
  void OnMouseButton(MouseButton button, bool down, int x, int y) override {
    if (button != MouseButton::kRight || down) return;
    opened = true;
    chosen = platform_.ShowPopupMenu(menu_, x, y, *this);
  }

  bool opened = false;
  std::optional<int> chosen;

 private:
  Platform& platform_;
  PopupMenuModel menu_;
};

PopupMenuModel ThreeItems() {
  PopupMenuModel menu;
  for (const auto& [id, caption] : {std::pair{1, "ウィンドウを消す"}, std::pair{2, "オート"},
                                    std::pair{3, "スキップ"}}) {
    PopupMenuItem item;
    item.id = id;
    item.name = "Item" + std::to_string(id);
    item.caption = Utf8ToShiftJis(caption);
    menu.items.push_back(item);
  }
  return menu;
}

// Start opens the menu with its first item highlighted; the D-pad moves the highlight down to
// the third item and back up to the second, and A takes it.
std::string MenuChosenWithThePad(SdlPlatform& platform) {
  ScriptedPad pad;
  if (!pad.IsAttached()) return "no virtual pad";
  MenuOpeningSink sink(platform, ThreeItems());
  pad.Wait(2);
  pad.Press(SDL_CONTROLLER_BUTTON_START);
  pad.Wait(5);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  for (int frame = 0; frame < 100 && !sink.opened; ++frame) {
    platform.PumpEvents(sink);
    SDL_Delay(5);
  }
  if (!sink.opened) return "Start opened no menu";
  return sink.chosen ? "chose " + std::to_string(*sink.chosen) : "chose nothing";
}

// Left moves a yes/no box's focus from its default No to Yes, A takes it; B answers a retry/cancel
// box with its cancel answer.
std::string BoxesAnsweredWithThePad(SdlPlatform& platform) {
  MessageBoxRequest question;
  question.caption = Utf8ToShiftJis("確認");
  question.text = Utf8ToShiftJis("本当に終了してもよろしいですか？");
  question.buttons = MessageBoxButtons::kYesNo;
  question.defaultButton = MessageBoxResult::kNo;
  std::string answers;
  {
    ScriptedPad pad;
    pad.Wait(3);
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    answers += std::to_string(static_cast<int>(platform.ShowMessageBox(question)));
  }
  question.buttons = MessageBoxButtons::kRetryCancel;
  question.defaultButton = MessageBoxResult::kRetry;
  ScriptedPad pad;
  pad.Wait(3);
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  answers += " " + std::to_string(static_cast<int>(platform.ShowMessageBox(question)));
  return answers;
}

void AddButton(Dialog& dialog, const std::string& name, const char* caption) {
  DialogControl button;
  button.kind = DialogControlKind::kButton;
  button.name = name;
  button.caption = Utf8ToShiftJis(caption);
  dialog.buttons.push_back(button);
}

Dialog& TwoButtonDialog(Dialog& dialog) {
  dialog.caption = Utf8ToShiftJis("設定");
  DialogPage page;
  page.name = "TsGeneral";
  DialogControl check;
  check.kind = DialogControlKind::kCheckBox;
  check.name = "CbSample";
  check.caption = Utf8ToShiftJis("音声を再生する");
  page.controls.push_back(check);
  dialog.pages.push_back(page);
  AddButton(dialog, "BtOk", "OK");
  AddButton(dialog, "BtCancel", "キャンセル");
  dialog.defaultButton = "BtOk";
  dialog.cancelButton = "BtCancel";
  return dialog;
}

// A dialog: the D-pad moves from its check box down to the OK button and back, A ticks the box,
// then B closes the dialog as Escape does; the check box's value and the answer are reported.
std::string DialogWorkedWithThePad(SdlPlatform& platform) {
  Dialog dialog;
  TwoButtonDialog(dialog);
  ScriptedPad pad;
  pad.Wait(5);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  pad.Wait(3);
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  testing::IgnoredEvents sink;
  const std::string answer = platform.RunDialog(dialog, sink);
  return answer + " " + std::to_string(dialog.Find("CbSample")->value);
}

// A settings dialog of a fixed size, whose pages are listed on its left: the right shoulder
// shows the second page, the D-pad moves up from the OK button to the page, A goes into it and
// A again ticks its check box, and Start presses the default button. The page shown, the check
// box's value and the answer are reported.
std::string PagesWorkedWithThePad(SdlPlatform& platform) {
  Dialog dialog;
  TwoButtonDialog(dialog);
  dialog.width = 480.0f;
  dialog.height = 300.0f;
  DialogPage second = dialog.pages[0];
  second.name = "TsSecond";
  second.controls[0].name = "CbSecond";
  dialog.pages.push_back(second);
  ScriptedPad pad;
  pad.Wait(5);
  pad.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  pad.Wait(3);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  pad.Wait(3);
  pad.Press(SDL_CONTROLLER_BUTTON_START);
  testing::IgnoredEvents sink;
  const std::string answer = platform.RunDialog(dialog, sink);
  return answer + " " + dialog.pages[static_cast<std::size_t>(dialog.CurrentPage())].name + " " +
         std::to_string(dialog.Find("CbSecond")->value);
}

// In a real window, a player with only a gamepad works the popup menu, message boxes and
// dialogs: the D-pad moves the highlight, A takes it, B cancels or closes.
TEST(GamepadMenusTest, ThePadWorksMenusBoxesAndDialogs) {
  if (!testing::ToolsInstalled({"Xvfb"})) GTEST_SKIP() << "Xvfb (package xvfb) is missing";
  testing::TempFolder folder;
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  const testing::WindowChildResult run =
      testing::RunInSoftwareWindow(display, folder, [](SdlPlatform& platform, std::ostream& out) {
        out << MenuChosenWithThePad(platform) << '\n';
        out << BoxesAnsweredWithThePad(platform) << '\n';
        out << DialogWorkedWithThePad(platform) << '\n';
        out << PagesWorkedWithThePad(platform) << '\n';
      });
  EXPECT_EQ(run.exitCode, 0);
  const std::string yes = std::to_string(static_cast<int>(MessageBoxResult::kYes));
  const std::string cancel = std::to_string(static_cast<int>(MessageBoxResult::kCancel));
  EXPECT_EQ(run.report, "chose 2\n" + yes + " " + cancel + "\nBtCancel 1\nBtOk TsSecond 1\n");
}

}  // namespace
}  // namespace halcyra
