// The updater's window: the product line (then the progress text), "アップデート" to update the
// game recorded in the user's key file, "書き込み先を指定してアップデート" to update a folder
// the person picks, and "終了". It reports an update's progress and failures in its boxes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/dialogs/FormWindow.h"
#include "updater/GameUpdater.h"
#include "updater/UpdateFiles.h"
#include "updater/UpdateReporter.h"

namespace halcyra::updater {

// Client size of the window.
inline constexpr int kFormWidth = 272;
inline constexpr int kFormHeight = 177;

// The buttons in the order of the window's layout.
enum FormButtonId : int { kBtUpdate = 0, kBtWrite = 1, kBtEnd = 2 };

class TMainForm : public UpdateReporter {
 public:
  // All borrowed. configFolder is the user's configuration folder, where the game's key file
  // lives; program the new game program; lockName what the game's single-instance locks are
  // named with (each game folder completes it).
  TMainForm(FormWindow& window, UpdateFiles& files, std::span<const std::uint8_t> program,
            std::string configFolder, const char* lockName);

  // The window's layout: caption, label and the three buttons.
  static FormLayout Layout();

  // Opens the window and runs it until it closes; false when it could not be opened.
  bool Run();

  // The buttons' actions; true when the window is to close afterwards.
  bool BtUpdateClick();
  bool BtWriteClick();

  void ShowProgress(std::string_view text) override;
  bool AskRetry(std::string_view question) override;
  void ReportError(std::string_view message) override;

 private:
  // Runs the update on folder; true when the window is to close (updated, or given up).
  bool UpdateFolder(const std::string& folder);
  void ShowBox(std::string_view text, std::string_view caption, MessageBoxIcon icon);

  FormWindow& window_;
  UpdateFiles& files_;
  std::span<const std::uint8_t> program_;
  std::string configFolder_;
  const char* lockName_;
};

}  // namespace halcyra::updater
