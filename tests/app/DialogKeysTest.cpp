// The keys of a desktop dialog, worked through the headless input lines on the drawn dialog: Tab
// and Shift+Tab reach every control, Escape in a field leaves the field, the first edit has the
// focus when the dialog opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FormParts.h"
#include "app/TJumpForm.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/IgnoredEvents.h"

namespace halcyra {
namespace {

// An edit, a check box, a radio group, a track bar and a button on one page, above OK and
// Cancel: the edit has the focus first, and Tab goes on in that order.
void BuildEveryControl(Dialog& dialog) {
  dialog.caption = Utf8ToShiftJis("設定");
  DialogControl radio = MakeControl(DialogControlKind::kRadioGroup, "RgType");
  radio.items = {Utf8ToShiftJis("影付き"), Utf8ToShiftJis("縁取り")};
  radio.value = -1;
  DialogControl bar = MakeControl(DialogControlKind::kTrackBar, "TbSpeed", Utf8ToShiftJis("速度"));
  bar.maximum = 16;
  bar.value = 3;
  DialogPage page;
  page.name = "TsGeneral";
  page.controls = {MakeControl(DialogControlKind::kEdit, "EdName", Utf8ToShiftJis("名前")),
                   MakeControl(DialogControlKind::kCheckBox, "CbOn", Utf8ToShiftJis("オン")),
                   radio, bar,
                   MakeControl(DialogControlKind::kButton, "BtTest", Utf8ToShiftJis("テスト"))};
  dialog.pages = {page};
  SetOkCancelButtons(dialog);
}

// The dialog's values after the run: "EdName=.. CbOn=.. RgType=.. TbSpeed=..".
std::string ValuesOf(const Dialog& dialog) {
  return "EdName=" + ShiftJisToUtf8(dialog.Find("EdName")->text) +
         " CbOn=" + std::to_string(dialog.Find("CbOn")->value) +
         " RgType=" + std::to_string(dialog.Find("RgType")->value) +
         " TbSpeed=" + std::to_string(dialog.Find("TbSpeed")->value);
}

// Each key a line of its own ("Shift+Tab" is Tab with Shift held), the first on the dialog's
// wait and the rest one after another.
std::string InputLines(const std::vector<std::string>& keys) {
  std::string lines;
  for (const std::string& key : keys) {
    lines += lines.empty() ? "wait " : "+0 ";
    if (key == "Shift+Tab") {
      lines += "key Shift down\n+0 key Tab\n+0 key Shift up\n";
    } else {
      lines += "key " + key + "\n";
    }
  }
  return lines;
}

std::string RunWithKeys(Dialog& dialog, const std::vector<std::string>& keys) {
  HeadlessPlatform platform;
  platform.OpenWindow(800, 600);
  std::string error;
  EXPECT_TRUE(platform.LoadInputScript(InputLines(keys), error)) << error;
  testing::IgnoredEvents nobody;
  return platform.RunDialog(dialog, nobody);
}

TEST(DialogKeysTest, KeysWorkEveryControlAsInADesktopDialog) {
  struct Case {
    std::vector<std::string> keys;
    const char* answer;
    const char* values;
  };
  const Case cases[] = {
      // The edit has the focus: letters go into it and Enter presses OK.
      {{"A", "B", "Enter"}, "BtOk", "EdName=ab CbOn=0 RgType=-1 TbSpeed=3"},
      // Escape leaves the edit, keeping what was typed; the next Escape cancels, or Enter
      // presses OK.
      {{"A", "Escape", "Enter"}, "BtOk", "EdName=a CbOn=0 RgType=-1 TbSpeed=3"},
      {{"Escape", "Escape"}, "BtCancel", "EdName= CbOn=0 RgType=-1 TbSpeed=3"},
      // Tab reaches the check box and the radio group, which Space works.
      {{"Tab", "Space", "Enter"}, "BtOk", "EdName= CbOn=1 RgType=-1 TbSpeed=3"},
      {{"Tab", "Tab", "Space", "Enter"}, "BtOk", "EdName= CbOn=0 RgType=0 TbSpeed=3"},
      // The track bar's number field takes the digits; Escape leaves it as it was before them,
      // and Enter then presses OK.
      {{"Tab", "Tab", "Tab", "9", "Enter"}, "BtOk", "EdName= CbOn=0 RgType=-1 TbSpeed=9"},
      {{"Tab", "Tab", "Tab", "9", "Escape", "Enter"}, "BtOk", "EdName= CbOn=0 RgType=-1 TbSpeed=3"},
      // The page's button, then the bottom row; Shift+Tab goes back round the end.
      {{"Tab", "Tab", "Tab", "Tab", "Space"}, "BtTest", "EdName= CbOn=0 RgType=-1 TbSpeed=3"},
      {{"Shift+Tab", "Shift+Tab", "Space"}, "BtOk", "EdName= CbOn=0 RgType=-1 TbSpeed=3"},
      {{"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Space", "Enter"}, "BtOk",
       "EdName= CbOn=1 RgType=-1 TbSpeed=3"},
  };
  for (const Case& c : cases) {
    Dialog dialog;
    BuildEveryControl(dialog);
    SCOPED_TRACE(InputLines(c.keys));
    EXPECT_EQ(RunWithKeys(dialog, c.keys), c.answer);
    EXPECT_EQ(ValuesOf(dialog), c.values);
  }
}

// The jump dialog opens ready for the line number.
TEST(DialogKeysTest, TheJumpDialogsEditHasTheFocusWhenItOpens) {
  Dialog dialog;
  TJumpForm::Build(dialog);
  EXPECT_EQ(RunWithKeys(dialog, {"1", "2", "Enter"}), "BtOk");
  EXPECT_EQ(TJumpForm::LineOf(dialog.Find(TJumpForm::kEdit)->text), 12);
}

}  // namespace
}  // namespace halcyra
