/*
 * Reads game.ini (the loose file first, otherwise the script archive's member) to pick the
 * language and the font. Each fallback is reported as a message box written out through
 * MessageBoxDialog's console path.
 */
#include "app/GameFontChoice.h"

#include "config/GameFontSettings.h"
#include "config/GameIni.h"
#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/text/GameFonts.h"
#include "platform/text/ShiftJis.h"

namespace halcyra {

namespace {

void Tell(const std::string& caption, const std::string& utf8) {
  MessageBoxRequest box;
  box.caption = caption;
  box.text = Utf8ToShiftJis(utf8);
  MessageBoxDialog::WriteToConsole(box);
}

}  // namespace

void ChooseGameFont(const std::string& gameFolder, CArcFile* scripts, const std::string& caption,
                    const std::string& playersLanguage) {
  GameFontSettings settings;
  std::string contents;
  if (ReadLooseGameIni(gameFolder, contents) ||
      (scripts != nullptr && ReadGameIniMember(*scripts, contents))) {
    settings.ReadIni(contents);
  }
  std::string language = playersLanguage.empty() ? settings.Language() : playersLanguage;
  if (!GameFontSettings::IsKnownLanguage(language)) {
    Tell(caption, "game.ini names the language \"" + language +
                      "\", which the engine does not know (ja or en); the game plays as ja.");
    language = GameFontSettings::kDefaultLanguage;
  }
  // Choose receives the checked language, so an unknown language has already become the default
  // here; only a false return leads to the font message.
  if (GameFonts::Choose(gameFolder, settings.FontFile(), language)) return;
  Tell(caption, "The font " + settings.FontFile() +
                    " that game.ini names cannot be read; the text is drawn with the system's "
                    "fonts.");
}

}  // namespace halcyra
