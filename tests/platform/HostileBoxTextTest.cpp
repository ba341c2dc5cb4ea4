/*
 * Passes hostile texts to the headless message box and dialog code and checks that each is still
 * drawn into a frame and the game goes on. The texts include embedded NUL bytes, bytes written as
 * UTF-16, control and escape bytes, a lone high byte, and texts of many kilobytes or megabytes. A
 * message box must show the ShownText::Box form within its byte limit, with no NUL and with a
 * button inside the 800x600 screen, while standard error gets the whole text. A dialog filled with
 * the same texts must finish on its button and record its caption in the ShownText::Line form.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/Dialog.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShownText.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/IgnoredEvents.h"

namespace halcyra {
namespace {

using namespace std::string_literals;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Builds count Shift-JIS lines, each ending in CR LF with its index, so that a page is far taller
// than the box.
std::string Lines(int count) {
  std::string page;
  for (int i = 0; i < count; ++i) page += Utf8ToShiftJis("ページの行") + std::to_string(i) + "\r\n";
  return page;
}

// Texts a game or a player can put in front of the dialog library: each is drawn into the
// headless frame and the game goes on.
const std::vector<std::string>& HostileTexts() {
  // Built once and returned by reference, so the frame count at the end can be compared with the
  // size of the same list.
  static const std::vector<std::string> texts = {
      "gallery 0 \0pic 1500"s,
      "\xff\xfe" "c\0g\0m\0o\0d\0e\0"s,  // a table saved as UTF-16
      "\x1b]0;title\x07\x08\x7f",
      "\x82",
      std::string(20000, '9'),
      Lines(2000),
      std::string(3 << 20, 'v'),
      std::string(4000, '\0'),
  };
  return texts;
}

class HostileBoxTextTest : public ::testing::Test {
 protected:
  // The grey frame is presented before the observer is installed, so framesDrawn_ counts only
  // frames drawn by boxes and dialogs.
  HostileBoxTextTest() {
    platform_.OpenWindow(kWidth, kHeight);
    const std::vector<std::uint32_t> grey(static_cast<std::size_t>(kWidth) * kHeight, 0xFF404040u);
    platform_.PresentFrame(grey.data(), kWidth, kHeight, kWidth);
    platform_.SetFrameObserver([this](int, const std::uint32_t*, int, int) { ++framesDrawn_; });
  }

  HeadlessPlatform platform_;
  int framesDrawn_ = 0;
};

TEST_F(HostileBoxTextTest, BoxesShowTheSanitizedTextAndStandardErrorTheWhole) {
  for (const std::string& text : HostileTexts()) {
    MessageBoxRequest request;
    request.caption = text;
    request.text = text;
    request.icon = MessageBoxIcon::kError;
    ::testing::internal::CaptureStderr();
    // No answer is queued and the request leaves its buttons unset, so the box answers kOk.
    EXPECT_EQ(platform_.ShowMessageBox(request), MessageBoxResult::kOk);
    const std::string written = ::testing::internal::GetCapturedStderr();
    const MessageBoxRecord& box = platform_.MessageBoxes().back();
    EXPECT_EQ(box.shownText, ShownText::Box(text));
    EXPECT_LE(box.shownText.size(), ShownText::kBox.maxBytes);
    EXPECT_EQ(box.shownText.find('\0'), std::string::npos);
    EXPECT_NE(written.find(ShownText::Whole(text)), std::string::npos) << text.substr(0, 40);
    // Drawn, with its button on the screen.
    ASSERT_EQ(box.buttonAreas.size(), 1u);
    EXPECT_GT(box.buttonAreas[0].right, box.buttonAreas[0].left);
    EXPECT_LE(box.buttonAreas[0].bottom, static_cast<float>(kHeight));
    EXPECT_GE(box.buttonAreas[0].top, 0.0f);
  }
  // Each box draws exactly one frame.
  EXPECT_EQ(framesDrawn_, static_cast<int>(HostileTexts().size()));
}

// A settings dialog whose fields come from a settings file: a name with a NUL, a name of
// megabytes in a field of 20 bytes, list items and captions holding control bytes.
TEST_F(HostileBoxTextTest, DialogsDrawHostileCaptionsFieldsAndItems) {
  for (const std::string& text : HostileTexts()) {
    Dialog dialog;
    dialog.caption = text;
    DialogControl label;
    label.name = "LbText";
    label.caption = text;
    DialogControl shown;
    shown.kind = DialogControlKind::kEdit;
    shown.name = "EdShown";
    shown.readOnly = true;
    shown.text = text;
    DialogControl edit;
    edit.kind = DialogControlKind::kEdit;
    edit.name = "EdName";
    // The edit field holds at most 20 bytes while its starting text can run to megabytes.
    edit.maxBytes = 20;
    edit.text = text;
    DialogControl list;
    list.kind = DialogControlKind::kList;
    list.name = "LbItems";
    list.items = {text, text};
    DialogPage page;
    page.name = "TsPage";
    page.caption = text;
    page.controls = {label, shown, edit, list};
    dialog.pages = {page};
    DialogControl ok;
    ok.kind = DialogControlKind::kButton;
    ok.name = "BtOk";
    ok.caption = text;
    dialog.buttons = {ok};
    dialog.defaultButton = "BtOk";
    dialog.cancelButton = "BtOk";
    std::string error;
    // Loaded again for each text: the wait typed into the dialog puts "x" in EdName, then Enter in
    // the same step presses the default button.
    ASSERT_TRUE(platform_.LoadInputScript("wait dialog type EdName x\n+0 key Enter\n", error)) << error;
    const int before = framesDrawn_;
    testing::IgnoredEvents nobody;
    EXPECT_EQ(platform_.RunDialog(dialog, nobody), "BtOk");
    EXPECT_GT(framesDrawn_, before);
    // The recorded caption is the single-line form of the text, not the raw bytes.
    EXPECT_EQ(platform_.Dialogs().back().captionUtf8, ShownText::Line(text));
  }
}

}  // namespace
}  // namespace halcyra
