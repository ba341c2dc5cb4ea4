// The hero-name dialog "名前の変更": one edit that takes two-byte characters only, OK (not while
// the field is empty), Cancel and "デフォルト", which puts the default name back.
//
// Every change of the field turns half-width letters and digits into full-width ones ("Taro"
// becomes "Ｔａｒｏ") and takes out the other single-byte characters and full-width spaces,
// keeping the caret where the player was typing, and a note under the field says why at once;
// the field holds at most twice the name's length in bytes.
// The form's logic stands apart from its drawing: Build fills a Dialog, the handler does the rest,
// and Run shows it through the platform.
#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"

namespace halcyra {

class TNameForm : public DialogHandler {
 public:
  static constexpr char kEdit[] = "EdName";
  static constexpr char kOk[] = "BtOk";
  static constexpr char kCancel[] = "BtCancel";
  static constexpr char kDefault[] = "BtDefault";
  static constexpr char kRefused[] = "LbRefused";

  // defaultName and name are Shift-JIS; name is what the field starts with.
  TNameForm(std::string defaultName, std::string name, int maxCharacters);

  void Build(Dialog& dialog);
  // Runs the dialog; on OK the name goes into target and the result is true.
  static bool Run(Platform& platform, PlatformEvents& sink, std::string_view defaultName,
                  std::string& target, int maxCharacters);

  // The field's rule: half-width letters and digits are widened, then only two-byte characters
  // other than the full-width space stay. True when a character was taken out.
  static bool FilterName(std::string& text, int& caret);
  const std::string& Name() const { return name_; }

  void FilterEdit(Dialog& dialog, DialogControl& control) override;
  void OnChange(Dialog& dialog, DialogControl& control) override;
  bool OnButton(Dialog& dialog, const std::string& button) override;

 private:
  std::string default_;
  std::string name_;
  int maxCharacters_;
};

}  // namespace halcyra
