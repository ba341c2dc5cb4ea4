// The keyboard help "キーボード説明": a read-only page that lists every key the game answers to
// (and the ones debug mode adds), and "閉じる".
#pragma once

#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"

namespace halcyra {

class THelpForm {
 public:
  static constexpr char kText[] = "MmHelp";
  static constexpr char kClose[] = "BtClose";

  static void Build(Dialog& dialog);
  static void Run(Platform& platform, PlatformEvents& sink);
};

}  // namespace halcyra
