// The debug jump dialog "スキップ先": one field EdJump for a line number of the current script,
// OK and Cancel. The debug menu's jump asks it for the line at which fast-forward mode stops.
#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"

namespace halcyra {

class TJumpForm {
 public:
  static constexpr char kEdit[] = "EdJump";
  static constexpr char kOk[] = "BtOk";
  // Below the value that means "the next script".
  static constexpr int kLastLine = 31999;

  static void Build(Dialog& dialog);
  // Shows the dialog with an empty field; the line the player gave on OK, 0 on Cancel or for a
  // field that is not a line number.
  static int Run(Platform& platform, PlatformEvents& sink);
  // The line number text names: decimal digits only, 1..kLastLine; 0 for anything else.
  static int LineOf(std::string_view text);
};

}  // namespace halcyra
