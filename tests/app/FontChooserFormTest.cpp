/*
 * Checks the font chooser from the installed list to the player's answer: the families the
 * platform reports, a form built from given families and a current choice whose list, preview and
 * style boxes feed Choice, and a full run on the headless platform where scripted input sets a box
 * and presses OK.
 */
#include "app/FontChooserForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/FontFamilies.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "tests/support/IgnoredEvents.h"

namespace halcyra {
namespace {

TEST(FontFamiliesTest, ListsTheInstalledJapaneseFaceOnce) {
  const std::vector<std::string> families = InstalledFontFamilies();
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  // Once the list is sorted, equal names would sit side by side, so finding no adjacent pair shows
  // that each family appears once.
  EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
  // The build installs IPA Gothic for the game's Japanese text.
  EXPECT_NE(std::find_if(families.begin(), families.end(),
                         [](const std::string& name) { return name.find("IPA") != std::string::npos; }),
            families.end());
}

TEST(FontChooserFormTest, ThePreviewFollowsTheChosenFamilyAndOkGivesTheChoice) {
  const std::vector<std::string> families = {"DejaVu Sans", "IPAゴシック", "Ünicode Only"};
  FontChoice current{Utf8ToShiftJis("IPAゴシック"), true, false, false, false};
  FontChooserForm form(families, current);
  Dialog dialog;
  form.Build(dialog);
  const DialogControl& list = *dialog.Find(FontChooserForm::kList);
  // A name Shift-JIS cannot spell is not offered: the game could not keep it in its settings.
  ASSERT_EQ(list.items.size(), 2u);
  // Index 1 is the current face among the two names offered, DejaVu Sans being 0.
  EXPECT_EQ(list.value, 1);
  EXPECT_EQ(ShiftJisToUtf8(dialog.Find(FontChooserForm::kPreview)->face), "IPAゴシック");
  // Each kana takes three bytes in UTF-8, so the first 15 bytes are the five sample characters,
  // and whatever follows them is ignored.
  EXPECT_EQ(ShiftJisToUtf8(dialog.Find(FontChooserForm::kPreview)->caption).substr(0, 15), "あいうえお");
  ASSERT_TRUE(dialog.SetValue(FontChooserForm::kList, 0));
  // Setting the list alone moves the preview, with no rebuild; the ASCII name reads the same in
  // Shift-JIS.
  EXPECT_EQ(dialog.Find(FontChooserForm::kPreview)->face, "DejaVu Sans");
  ASSERT_TRUE(dialog.SetValue(FontChooserForm::kItalic, 1));
  const FontChoice choice = form.Choice(dialog);
  EXPECT_EQ(choice.name, "DejaVu Sans");
  EXPECT_TRUE(choice.bold);
  EXPECT_TRUE(choice.italic);
}

TEST(FontChooserFormTest, TheChooserIsDrawnWithItsPreviewAndAnsweredFromInput) {
  HeadlessPlatform platform;
  platform.OpenWindow(800, 600);
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript("wait dialog set CbBold 1\n+0 dialog press BtOk\n", error));
  testing::IgnoredEvents nobody;
  // Bold starts false, so the scripted CbBold change is what makes the check below pass.
  FontChoice choice{Utf8ToShiftJis("ＭＳ ゴシック"), false, false, false, false};
  EXPECT_TRUE(FontChooserForm::Run(platform, nobody, choice));
  EXPECT_TRUE(choice.bold);
  EXPECT_FALSE(choice.name.empty());
}

}  // namespace
}  // namespace halcyra
