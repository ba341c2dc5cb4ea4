// The demo game's pictures. Each scene family adds its own maker here.
#include "tools/demo-assets/DemoAssets.h"

namespace halcyra::demo {
namespace {

// The affection display names Mira and Ayla (flags F101 and F102); the two the story has not
// met yet stay unknown.
const ExtrasLabels kExtrasLabels{"テーマ曲",
                                 "夕暮れの宿",
                                 {"ミラ", "アイラ", "ブレン"},
                                 {"ミラ", "アイラ", "？？？", "？？？"}};

}  // namespace

bool MakePictures(const std::filesystem::path& out) {
  return MakeWindowPictures(out) && MakeScenePictures(out) && MakeEffectPictures(out) &&
         MakeScreenPictures(out, "Merrowdale", "港町の物語　Halcyra デモ") &&
         MakeExtrasPictures(out, kExtrasLabels);
}

}  // namespace halcyra::demo
