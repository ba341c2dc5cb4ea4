/*
 * Reads the Font and Language keys of [Game]. An absent or empty key keeps the member's earlier
 * value, and the language is lower-cased but not checked against IsKnownLanguage.
 */
#include "config/GameFontSettings.h"

#include "config/IniFile.h"

namespace halcyra {
namespace {

constexpr char kSection[] = "Game";

std::string Lower(std::string text) {
  // Folds only ASCII capitals, so "EN" becomes "en" and bytes above 0x7F stay as they are.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

}  // namespace

bool GameFontSettings::IsKnownLanguage(std::string_view language) {
  return language == "ja" || language == "en";
}

void GameFontSettings::ReadIni(std::string_view utf8) {
  IniFile ini;
  ini.LoadText(utf8);
  const std::string font = ini.ReadString(kSection, "Font", "");
  if (!font.empty()) fontFile_ = font;
  const std::string language = Lower(ini.ReadString(kSection, "Language", ""));
  if (!language.empty()) language_ = language;
}

}  // namespace halcyra
