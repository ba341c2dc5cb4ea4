// The save-comment dialog "コメントの入力": one edit of at most 56 bytes, OK and Cancel
// ("［キャンセル］でセーブしない"). Every change of the field cuts it at 56 bytes without splitting a
// two-byte character and takes out backslashes, keeping the caret where the player was typing.
//
// The save screen's entry point is Run: it shows the dialog with the comment the save had and,
// on OK, gives back the new one.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"

namespace halcyra {

class TComForm : public DialogHandler {
 public:
  static constexpr int kMaxBytes = 56;
  static constexpr char kEdit[] = "EdComment";
  static constexpr char kOk[] = "BtOk";
  static constexpr char kCancel[] = "BtCancel";

  explicit TComForm(std::string comment);

  void Build(Dialog& dialog);
  // Runs the dialog over the game screen with comment (Shift-JIS) in the field; on OK the
  // comment becomes the field's text and the result is true; on Cancel nothing changes.
  static bool Run(Platform& platform, PlatformEvents& sink, std::string& comment);

  // The field's rule: no backslash, at most kMaxBytes bytes, no half of a character.
  static void FilterComment(std::string& text, int& caret);
  const std::string& Comment() const { return comment_; }

  void FilterEdit(Dialog& dialog, DialogControl& control) override;
  void OnChange(Dialog& dialog, DialogControl& control) override;

 private:
  std::string comment_;
};

}  // namespace halcyra
