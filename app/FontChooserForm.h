// The font chooser behind the font item: the installed outline families in a list, bold and italic,
// and a preview line in Japanese drawn in the chosen family. OK gives the choice back.
#pragma once

#include <string>
#include <vector>

#include "app/MenuOperations.h"
#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"

namespace halcyra {

class FontChooserForm : public DialogHandler {
 public:
  static constexpr char kList[] = "LbFont";
  static constexpr char kBold[] = "CbBold";
  static constexpr char kItalic[] = "CbItalic";
  static constexpr char kPreview[] = "LbPreview";
  static constexpr char kOk[] = "BtOk";
  static constexpr char kCancel[] = "BtCancel";

  // families: UTF-8 names (InstalledFontFamilies); those Shift-JIS cannot spell are left out. The
  // current font is selected when it is among them; otherwise nothing is, and it stays the choice.
  FontChooserForm(const std::vector<std::string>& families, const FontChoice& current);

  void Build(Dialog& dialog);
  // The choice the dialog holds now.
  FontChoice Choice(const Dialog& dialog) const;
  // Runs the chooser over the installed families; true on OK with the choice in choice.
  static bool Run(Platform& platform, PlatformEvents& sink, FontChoice& choice);

  void OnChange(Dialog& dialog, DialogControl& control) override;

 private:
  std::vector<std::string> names_;  // Shift-JIS
  FontChoice current_;
};

}  // namespace halcyra
