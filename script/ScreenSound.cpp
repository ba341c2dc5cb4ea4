/*
 * Checks that a sound named by a screen or table exists; when it doesn't, shows an error box
 * captioned with whatever named it.
 */
#include "script/ScreenSound.h"

#include <algorithm>
#include <string>

#include "platform/Platform.h"
#include "script/CScript.h"
#include "script/ScriptTexts.h"

namespace halcyra {

bool CheckScreenSound(CScript& script, std::string_view path, std::string_view namedBy) {
  if (script.CheckFile(path, true)) return true;
  MessageBoxRequest box;
  box.caption = namedBy;
  // Backslashes in the caption become forward slashes, so "scr\\music.txt" is captioned
  // "scr/music.txt".
  std::replace(box.caption.begin(), box.caption.end(), '\\', '/');
  box.text = std::string(Tr(script_texts::kScriptErrorHeading)) + "\n" +
             Tr(script_texts::kFileMissing) + " " + std::string(path);
  box.icon = MessageBoxIcon::kError;
  script.ShowErrorBox(box);
  return false;
}

}  // namespace halcyra
