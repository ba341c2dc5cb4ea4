// The demo game's pictures. Each scene family adds its own maker here.
#include "tools/demo-assets/DemoAssets.h"

namespace halcyra::demo {

bool MakePictures(const std::filesystem::path& out) {
  return MakeWindowPictures(out) && MakeScenePictures(out) && MakeEffectPictures(out) &&
         MakeScreenPictures(out, "Merrowdale", "港町の物語　Halcyra デモ") && MakeExtrasPictures(out);
}

}  // namespace halcyra::demo
