#include "app/GameFontChoice.h"

#include "config/GameFontSettings.h"
#include "config/GameIni.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/text/GameFonts.h"
#include "platform/text/ShiftJis.h"

namespace halcyra {

void ChooseGameFont(const std::string& gameFolder, CArcFile* scripts, const std::string& caption) {
  GameFontSettings settings;
  std::string contents;
  if (ReadLooseGameIni(gameFolder, contents) ||
      (scripts != nullptr && ReadGameIniMember(*scripts, contents))) {
    settings.ReadIni(contents);
  }
  if (GameFonts::Choose(gameFolder, settings.FontFile(), settings.Language())) return;
  MessageBoxRequest box;
  box.caption = caption;
  box.text = Utf8ToShiftJis("The font " + settings.FontFile() +
                            " that game.ini names cannot be read; the text is drawn with the "
                            "system's fonts.");
  MessageBoxDialog::WriteToConsole(box);
}

}  // namespace halcyra
