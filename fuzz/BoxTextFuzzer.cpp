// Texts on their way to the player: a message box and a dialog drawn off screen by the headless
// platform, their caption, text, labels, fields and list items taken from the input. The game
// goes on whatever they hold, and what a box shows is valid UTF-8 within the box's budget,
// without a NUL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/dialogs/Dialog.h"
#include "platform/text/ShownText.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/IgnoredEvents.h"

namespace {

using halcyra::fuzz::Require;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The input split at its 0xFF bytes (a byte that Shift-JIS never uses) into up to four texts.
std::vector<std::string> Texts(std::string_view input) {
  std::vector<std::string> texts;
  while (texts.size() < 3) {
    const std::size_t end = input.find('\xFF');
    if (end == std::string_view::npos) break;
    texts.emplace_back(input.substr(0, end));
    input.remove_prefix(end + 1);
  }
  texts.emplace_back(input);
  while (texts.size() < 4) texts.push_back(texts.back());
  return texts;
}

halcyra::DialogControl Control(halcyra::DialogControlKind kind, const char* name) {
  halcyra::DialogControl control;
  control.kind = kind;
  control.name = name;
  return control;
}

void ShowDialog(halcyra::HeadlessPlatform& platform, const std::vector<std::string>& texts) {
  halcyra::Dialog dialog;
  dialog.caption = texts[0];
  halcyra::DialogControl label = Control(halcyra::DialogControlKind::kLabel, "LbText");
  label.caption = texts[1];
  halcyra::DialogControl name = Control(halcyra::DialogControlKind::kEdit, "EdName");
  name.caption = texts[0];
  name.text = texts[2];
  name.maxBytes = 20;
  halcyra::DialogControl memo = Control(halcyra::DialogControlKind::kEdit, "EdMemo");
  memo.text = texts[3];
  memo.readOnly = true;
  memo.multiLine = true;
  halcyra::DialogControl list = Control(halcyra::DialogControlKind::kList, "LbItems");
  list.items = {texts[1], texts[2], texts[3]};
  halcyra::DialogPage page;
  page.name = "TsPage";
  page.caption = texts[2];
  page.controls = {label, name, memo, list};
  dialog.pages = {page};
  halcyra::DialogControl ok = Control(halcyra::DialogControlKind::kButton, "BtOk");
  ok.caption = texts[3];
  dialog.buttons = {ok};
  dialog.defaultButton = "BtOk";
  dialog.cancelButton = "BtOk";
  std::string error;
  Require(platform.LoadInputScript("wait dialog type EdName x\n+0 key Enter\n", error), "input loads");
  halcyra::testing::IgnoredEvents nobody;
  Require(platform.RunDialog(dialog, nobody) == "BtOk", "the dialog is answered");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  halcyra::HeadlessPlatform platform;
  Require(platform.OpenWindow(kWidth, kHeight), "the headless window opens");
  const std::vector<std::uint32_t> grey(static_cast<std::size_t>(kWidth) * kHeight, 0xFF404040u);
  platform.PresentFrame(grey.data(), kWidth, kHeight, kWidth);
  const std::vector<std::string> texts = Texts(std::string_view(reinterpret_cast<const char*>(data), size));
  halcyra::MessageBoxRequest request;
  request.caption = texts[0];
  request.text = texts[1];
  request.icon = halcyra::MessageBoxIcon::kError;
  platform.ShowMessageBox(request);
  const halcyra::MessageBoxRecord& box = platform.MessageBoxes().back();
  const std::string& shown = box.shownText;
  Require(shown.size() <= halcyra::ShownText::kBox.maxBytes, "a box's text keeps its budget");
  Require(shown.find('\0') == std::string::npos, "a box's text holds no NUL");
  Require(halcyra::ShownText::FromUtf8(shown, halcyra::ShownText::kBox).Utf8() == shown,
          "a box's text is valid UTF-8 without control bytes");
  Require(!box.buttonAreas.empty() && box.buttonAreas[0].right > box.buttonAreas[0].left,
          "the box is drawn");
  ShowDialog(platform, texts);
  return 0;
}
