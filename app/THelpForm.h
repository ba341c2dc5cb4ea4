// The keyboard help "キーボード説明": a read-only page that lists every key the game answers to,
// the player's key map as the settings file has it, and the keys debug mode adds; and "閉じる".
#pragma once

#include <string>

#include "app/KeyMap.h"
#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"

namespace halcyra {

class THelpForm {
 public:
  static constexpr char kText[] = "MmHelp";
  static constexpr char kClose[] = "BtClose";

  // The page's text (Shift-JIS): a line for each mapped action, none for an action without a key.
  static std::string HelpText(const KeyMap& keys);
  static void Build(Dialog& dialog, const KeyMap& keys);
  static void Run(Platform& platform, PlatformEvents& sink, const KeyMap& keys);
};

}  // namespace halcyra
