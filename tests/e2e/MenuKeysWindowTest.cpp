// The keyboard on a real window's popup menu and dialog: Enter takes the highlighted item, an
// access letter takes its item or opens its submenu, Tab reaches a check box.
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

// Types keys into the window while a menu or dialog runs: the game's screen is painted once a
// frame under it, and every other paint one key is pressed and let go, so that each press is
// seen in a frame of its own. An Escape closes the keys, so that a menu the keys did not close
// still ends.
class KeyTyper : public testing::IgnoredEvents {
 public:
  explicit KeyTyper(std::vector<SDL_Keycode> keys) : keys_(std::move(keys)) {
    keys_.push_back(SDLK_ESCAPE);
  }
  void OnPaint() override {
    ++paints_;
    if (paints_ < kFirstKeyPaint || paints_ % 2 != 0 || next_ >= keys_.size()) return;
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = keys_[next_];
      event.key.keysym.scancode = SDL_GetScancodeFromKey(keys_[next_]);
      SDL_PushEvent(&event);
    }
    ++next_;
  }

 private:
  static constexpr int kFirstKeyPaint = 6;
  std::vector<SDL_Keycode> keys_;
  std::size_t next_ = 0;
  int paints_ = 0;
};

PopupMenuItem Item(int id, const char* caption) {
  PopupMenuItem item;
  item.id = id;
  item.name = "Item" + std::to_string(id);
  item.caption = Utf8ToShiftJis(caption);
  return item;
}

// Three items and a submenu of one, each with its access letter.
PopupMenuModel LetteredMenu() {
  PopupMenuModel menu;
  menu.items = {Item(1, "ウィンドウを隠す(&W)"), Item(2, "オート(&A)"), Item(3, "スキップ(&S)"),
                Item(4, "ヘルプ(&H)")};
  menu.items[3].children = {Item(5, "バージョン情報(&V)")};
  return menu;
}

std::string MenuChosenWithKeys(SdlPlatform& platform, std::vector<SDL_Keycode> keys) {
  KeyTyper typer(std::move(keys));
  const std::optional<int> chosen = platform.ShowPopupMenu(LetteredMenu(), 100, 100, typer);
  return chosen ? "chose " + std::to_string(*chosen) : "chose nothing";
}

// An edit, which has the focus first, then a check box: Tab moves to the box, Space ticks it and
// Enter presses OK.
std::string DialogWorkedWithKeys(SdlPlatform& platform) {
  Dialog dialog;
  dialog.caption = Utf8ToShiftJis("設定");
  DialogPage page;
  page.name = "TsGeneral";
  DialogControl edit;
  edit.kind = DialogControlKind::kEdit;
  edit.name = "EdName";
  DialogControl check;
  check.kind = DialogControlKind::kCheckBox;
  check.name = "CbOn";
  check.caption = Utf8ToShiftJis("音声を再生する");
  page.controls = {edit, check};
  dialog.pages = {page};
  for (const char* name : {"BtOk", "BtCancel"}) {
    DialogControl button;
    button.kind = DialogControlKind::kButton;
    button.name = name;
    button.caption = name;
    dialog.buttons.push_back(button);
  }
  dialog.defaultButton = "BtOk";
  dialog.cancelButton = "BtCancel";
  KeyTyper typer({SDLK_TAB, SDLK_SPACE, SDLK_RETURN});
  const std::string answer = platform.RunDialog(dialog, typer);
  return answer + " " + std::to_string(dialog.Find("CbOn")->value);
}

TEST(MenuKeysWindowTest, EnterLettersAndTabWorkMenusAndDialogs) {
  if (!testing::ToolsInstalled({"Xvfb"})) GTEST_SKIP() << "Xvfb (package xvfb) is missing";
  testing::TempFolder folder;
  const testing::VirtualDisplay display(folder);
  ASSERT_TRUE(display.IsUp()) << "Xvfb did not start an X server";
  const testing::WindowChildResult run =
      testing::RunInSoftwareWindow(display, folder, [](SdlPlatform& platform, std::ostream& out) {
        out << MenuChosenWithKeys(platform, {SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_RETURN}) << '\n';
        out << MenuChosenWithKeys(platform, {SDLK_s}) << '\n';
        out << MenuChosenWithKeys(platform, {SDLK_h, SDLK_v}) << '\n';
        out << DialogWorkedWithKeys(platform) << '\n';
      });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.report, "chose 2\nchose 3\nchose 5\nBtOk 1\n");
}

}  // namespace
}  // namespace halcyra
