/*
 * Shows an OK-only box the first time its caption and text come up, and writes later repeats to
 * standard error and the log instead.
 */
#include "platform/dialogs/RepeatedErrorFilter.h"

#include <functional>
#include <string>
#include <string_view>

#include "platform/dialogs/MessageBoxDialog.h"

namespace halcyra {

MessageBoxResult RepeatedErrorFilter::Show(Platform& platform, const MessageBoxRequest& box) {
  // Boxes with a choice always go to the platform.
  if (box.buttons != MessageBoxButtons::kOk) return platform.ShowMessageBox(box);
  std::string key = box.caption;
  // The zero byte between caption and text keeps "ab"+"c" and "a"+"bc" as different keys.
  key += '\0';
  key += box.text;
  if (shown_.insert(std::hash<std::string_view>{}(key)).second) return platform.ShowMessageBox(box);
  MessageBoxDialog::WriteToConsole(box);
  return MessageBoxDialog::DefaultAnswer(box);
}

}  // namespace halcyra
