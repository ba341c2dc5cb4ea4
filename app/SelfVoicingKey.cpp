#include "app/SelfVoicingKey.h"

#include "config/Settings.h"
#include "platform/Platform.h"
#include "platform/speech/SelfVoicing.h"
#include "platform/text/EngineLanguage.h"
#include "platform/text/ShownText.h"

namespace halcyra {
namespace {

// 読み上げ オン
constexpr CatalogueKey kOn{"\x93\xc7\x82\xdd\x8f\xe3\x82\xb0\x20\x83\x49\x83\x93"};
// 読み上げ オフ
constexpr CatalogueKey kOff{"\x93\xc7\x82\xdd\x8f\xe3\x82\xb0\x20\x83\x49\x83\x74"};
// 読み上げは使えません
constexpr CatalogueKey kUnavailable{
    "\x93\xc7\x82\xdd\x8f\xe3\x82\xb0\x82\xcd\x8e\x67\x82\xa6\x82\xdc\x82\xb9\x82\xf1"};

}  // namespace

void SelfVoicingKey::Toggle(Platform& platform, Settings& settings, FontRasterizer& fonts,
                            const std::string& faceName) {
  const bool on = !settings.speech.selfVoicing;
  settings.speech.selfVoicing = on;
  SelfVoicing& speech = platform.Speech();
  speech.SetEnabled(on);
  // A service already found missing is told now, not again when the next frame asks.
  const bool missing = on && speech.TakeUnavailableNotice();
  Tell(platform, fonts, faceName, missing ? Tr(kUnavailable) : on ? Tr(kOn) : Tr(kOff));
}

bool SelfVoicingKey::NoticeChangesFrame(Platform& platform, FontRasterizer* fonts,
                                        const std::string& faceName) {
  if (fonts != nullptr && platform.Speech().TakeUnavailableNotice()) {
    Tell(platform, *fonts, faceName, Tr(kUnavailable));
  }
  return notice_.ChangesFrame(platform.Ticks());
}

bool SelfVoicingKey::NoticeOnScreen(const Platform& platform) const {
  return notice_.OnScreen(platform.Ticks());
}

void SelfVoicingKey::DrawNotice(Platform& platform, std::uint32_t* frame, int width,
                                int height) const {
  notice_.DrawOver(frame, width, height, width, platform.Ticks());
}

void SelfVoicingKey::DrawNotice(Platform& platform, AcceleratedRenderer& renderer) {
  notice_.DrawOver(renderer, platform.Ticks());
}

void SelfVoicingKey::ReleaseTexture() { notice_.ReleaseTexture(); }

// The notice is spoken even as reading aloud goes off, so that a player who cannot read the
// screen hears which way the key went.
void SelfVoicingKey::Tell(Platform& platform, FontRasterizer& fonts, const std::string& faceName,
                          const char* shiftJisText) {
  notice_.Show(fonts, faceName, shiftJisText, platform.Ticks());
  platform.Speech().Announce(ShownText::Box(shiftJisText));
}

}  // namespace halcyra
