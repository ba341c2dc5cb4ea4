/*
 * Builds and runs the optical-drive dialog. Run lists the mounted disc folders, Build puts them in
 * a five-row list with the first one selected, and Chosen maps the list's index back to a folder
 * after the dialog closes. Build and Chosen must get the same drives vector, because the list
 * holds only Shift-JIS captions of it.
 */
#include "app/TDrvForm.h"

#include "app/DialogTexts.h"
#include "app/FormParts.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"

namespace halcyra {

void TDrvForm::Build(Dialog& dialog, const std::vector<std::string>& drives) {
  namespace t = dialog_texts;
  dialog.caption = Tr(t::kDriveCaption);
  DialogControl prompt;
  prompt.name = "LbPrompt";
  prompt.caption = Tr(t::kDrivePrompt);
  DialogControl list;
  list.kind = DialogControlKind::kList;
  list.name = kList;
  list.rows = 5;
  list.width = 360.0f;
  for (const std::string& drive : drives) list.items.push_back(Utf8ToShiftJis(drive));
  // An empty list starts with no selection (-1), which Chosen turns into an empty folder.
  list.value = drives.empty() ? -1 : 0;
  DialogPage page;
  page.name = "TsDrive";
  page.controls = {prompt, list};
  dialog.pages = {page};
  dialog.buttons = {MakeControl(DialogControlKind::kButton, kOk, "Ok")};
  dialog.defaultButton = kOk;
  // Cancel is the OK button itself, so closing the dialog still yields the selected folder.
  dialog.cancelButton = kOk;
}

std::string TDrvForm::Chosen(const Dialog& dialog, const std::vector<std::string>& drives) {
  const int chosen = dialog.Find(kList)->value;
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= drives.size()) return {};
  return drives[static_cast<std::size_t>(chosen)];
}

std::string TDrvForm::Run(Platform& platform, PlatformEvents& sink) {
  const std::vector<std::string> drives = OpticalDriveFolders("/proc/self/mounts");
  Dialog dialog;
  Build(dialog, drives);
  platform.RunDialog(dialog, sink);
  return Chosen(dialog, drives);
}

}  // namespace halcyra
