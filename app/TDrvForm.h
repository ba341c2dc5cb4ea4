// The drive dialog "ドライブの設定": the folders where optical discs (iso9660 and udf file systems)
// are mounted, the first selected, and "Ok". The chosen folder is where the game looks for its
// disc's files.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/dialogs/Dialog.h"

namespace halcyra {

class TDrvForm {
 public:
  static constexpr char kList[] = "LbDrive";
  static constexpr char kOk[] = "BtOk";

  // drives: host folders with a trailing "/", as OpticalDriveFolders gives them.
  static void Build(Dialog& dialog, const std::vector<std::string>& drives);
  // Runs the dialog over the mounted discs; the chosen folder, or empty when there is none.
  static std::string Run(Platform& platform, PlatformEvents& sink);
  // The folder chosen in a dialog Build made; empty when the list is empty.
  static std::string Chosen(const Dialog& dialog, const std::vector<std::string>& drives);
};

}  // namespace halcyra
