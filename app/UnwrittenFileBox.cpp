#include "app/UnwrittenFileBox.h"

#include "app/DialogTexts.h"
#include "platform/Platform.h"
#include "platform/text/ShiftJis.h"

namespace halcyra {

void ShowUnwrittenFile(Platform& platform, const std::string& caption, const std::string& hostPath,
                       const std::string& reason) {
  MessageBoxRequest box;
  box.caption = caption;
  box.text = std::string(Tr(dialog_texts::kCannotWriteFile)) + "\n" + Utf8ToShiftJis(hostPath) +
             "\n" + reason;
  box.icon = MessageBoxIcon::kWarning;
  platform.ShowMessageBox(box);
}

}  // namespace halcyra
