// What game.ini says of the game's text, beside its identity: the font that draws it (key Font of
// section [Game], a font file relative to the game folder) and its language (key Language: "ja",
// the default, or "en"). A plain value.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

class GameFontSettings {
 public:
  static constexpr char kDefaultLanguage[] = "ja";

  // Whether the engine knows the language: "ja" or "en".
  static bool IsKnownLanguage(std::string_view language);

  // The keys of a game.ini's UTF-8 bytes (a byte order mark allowed); keys not given keep their
  // values.
  void ReadIni(std::string_view utf8);

  // The font file as game.ini writes it (UTF-8); empty when the game names none.
  const std::string& FontFile() const { return fontFile_; }
  // The language of the game's text as game.ini gives it, lower-case; not always a known one.
  const std::string& Language() const { return language_; }

 private:
  std::string fontFile_;
  std::string language_ = kDefaultLanguage;
};

}  // namespace halcyra
