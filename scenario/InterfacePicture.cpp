/*
 * Builds the paths of window frame and choice highlight pictures from a picture name. It also
 * loads interface pictures, and when one is missing it releases the sprite and shows a warning
 * box.
 */
#include "scenario/InterfacePicture.h"

#include <string>

#include "graphics/CDIBSprite.h"
#include "platform/Platform.h"
#include "script/CScript.h"
#include "script/Engine.h"

namespace halcyra {

std::string WindowFramePath(std::string_view picture) {
  return "cg\\" + std::string(picture) + "_F.psd";
}

std::string ChoiceHighlightPath(std::string_view picture) {
  return "cg\\" + std::string(picture) + "_S.psd";
}

bool LoadInterfacePicture(CScript& script, CDIBSprite& sprite, std::string_view feature,
                          std::string_view path) {
  if (script.CheckFile(path, true)) return sprite.Load(path);
  sprite.Release();
  ReportMissingInterfacePicture(script, feature, path);
  return false;
}

void ReportMissingInterfacePicture(CScript& script, std::string_view feature,
                                   std::string_view path) {
  Engine& engine = script.GetEngine();
  // emplace fails for a path already in the engine's set, so each missing path is reported only
  // once.
  if (!engine.missingInterfacePictures.emplace(path).second) return;
  MessageBoxRequest box;
  box.caption = engine.identity.BoxCaption();
  box.text = std::string(feature) + ": " + CScript::LooseFileLabel(path) + " not found";
  box.icon = MessageBoxIcon::kWarning;
  script.GetPlatform().ShowMessageBox(box);
}

}  // namespace halcyra
