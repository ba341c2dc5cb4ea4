#include "system/ExtrasMenu.h"

#include "scenario/SoundCommands.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "system/ExtrasScreen.h"
#include "system/GalleryScreen.h"
#include "system/GameScreenMark.h"
#include "system/RecollectionScreen.h"
#include "system/SoundRoom.h"

namespace halcyra {
namespace {

constexpr int kMusicChannel = 0;
constexpr char kTitleTheme[] = "bgm00";

int RunScreen(ExtrasScreen& screen, int which) {
  switch (which) {
    case kExtrasRecollection: return RecollectionScreen(screen);
    case kExtrasMusic: return MusicRoom(screen);
    case kExtrasVoice: return VoiceRoom(screen);
    default: return GalleryScreen(screen);
  }
}

}  // namespace

bool RunExtras(CScript& script) {
  Engine& engine = script.GetEngine();
  if (engine.sprites == nullptr) return true;
  const GameScreenMark mark(true);
  ExtrasTables tables;
  tables.Read(script);
  ExtrasScreen screen(script, tables);
  PlayExtrasTheme(script);
  // What was on screen fades away and the gallery comes out of black; leaving fades the extras
  // out for the title menu to fade in again.
  if (!screen.FadeOut()) return false;
  screen.FadeInOnNextLoop();
  int which = kExtrasGallery;
  while (which >= kExtrasGallery && which <= kExtrasVoice) which = RunScreen(screen, which);
  const bool closing = which == kExtrasClosing || !screen.FadeOut();
  screen.ReleaseSlots(ExtrasScreen::kFirstOwnSlot, ExtrasScreen::kLastOwnSlot);
  if (closing) return false;
  RestoreSound(script, kMusicChannel, kTitleTheme, engine.settings.volume.bgmOn);
  return true;
}

}  // namespace halcyra
