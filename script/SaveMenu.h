// The save items of the main menu (Mn) and of the popup menu (Cm): whether each is enabled and
// the captions of the two that show a save's date. The save code decides them; the menus show
// them. Captions are Shift-JIS; an empty one is the item's plain caption in the language shown.
#pragma once

#include <string>

#include "platform/text/EngineLanguage.h"

namespace halcyra {

namespace save_menu_texts {
inline constexpr CatalogueKey kPrevious{  // 最後に選択した選択肢へ(&P)
    "\x8d\xc5\x8c\xe3\x82\xc9\x91I\x91\xf0\x82\xb5\x82\xbd\x91I\x91\xf0\x8e\x88\x82\xd6(&P)"};
inline constexpr CatalogueKey kQuickLoad{"\x83N\x83""C\x83""b\x83N\x83\x8d\x81[\x83h(&1)"};  // クイックロード(&1)
}  // namespace save_menu_texts

struct SaveMenuItems {
  bool mnNext = true;
  bool mnPrev = true;
  bool mnQLoad = true;
  bool mnQSave = true;
  bool cmNext = true;
  bool cmPrev = true;
  bool cmQLoad = true;
  bool cmQSave = true;
  std::string prevCaption;       // MnPrev and CmPrev
  std::string quickLoadCaption;  // MnQLoad and CmQLoad
};

}  // namespace halcyra
