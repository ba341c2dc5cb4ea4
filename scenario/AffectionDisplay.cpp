/*
 * Draws the affection strip and registers the statements that show it or do nothing in play.
 * ShowAffection reads the mode, highlight and level flags from the game state. It builds a
 * transparent strip in one slot and loads the close button in another. Each name and level picture
 * is loaded into the scratch slot, drawn onto the strip, and released. KoukandoDisp and
 * CloseAffection both end in ShowAffection, which releases both slots when the mode is "removed".
 */
#include "scenario/AffectionDisplay.h"

#include <string>

#include "graphics/SpriteTable.h"
#include "media/SoundChannels.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/MessagePage.h"
#include "script/ScreenSound.h"
#include "script/ScriptTexts.h"

namespace halcyra {
namespace {

constexpr int kScratchSlot = 63;
constexpr int kIndicatorSlot = 298;
constexpr int kSystemChannel = 3;
constexpr int kHeroines = 4;
constexpr int kStripWidth = 800;
constexpr int kStripHeight = 40;
constexpr int kRemovedMode = 2;
constexpr int kFullOpacity = 255;
constexpr int kLevelY = 16;
constexpr int kLitCell = 2;
constexpr int kAnnouncedCell = 3;
constexpr int kTopLevel = 6;
constexpr int kTopLevelCell = 8;
constexpr char kSound[] = "wav\\se1000.wav";
constexpr char kCloseButton[] = "cg\\_KoClose.psd";
constexpr char kLevelPicture[] = "cg\\_KoPara.psd";
constexpr char kDimLevelPicture[] = "cg\\_KoPara2.psd";
constexpr const char* kNamePictures[kHeroines] = {"cg\\_KoNa.psd", "cg\\_KoCu.psd", "cg\\_KoYu.psd", "cg\\_KoSh.psd"};
// The x of each heroine's level picture within the strip, heroine 1 first; all share the y
// kLevelY.
constexpr int kLevelX[kHeroines] = {98, 298, 488, 683};

void PlaySound(CScript& script) {
  Engine& engine = script.GetEngine();
  // The sound is skipped without sound channels, or when CheckScreenSound declines it.
  if (engine.channels == nullptr || !CheckScreenSound(script, kSound, kSound)) return;
  CDSB& channel = (*engine.channels)[kSystemChannel];
  channel.LoadSound(kSound, 0);
  channel.SetVolume(engine.settings.volume.se, true);
  channel.Play(false);
}

// Draws picture's cell through the scratch slot into the strip, at (x, y) or its own origin.
void DrawInto(SpriteTable& sprites, CDIBSprite& strip, const char* picture, int cell, int x, int y) {
  CDIBSprite& scratch = sprites.At(kScratchSlot);
  if (strip.GetSurface() != nullptr && scratch.Load(picture)) {
    scratch.SetAnimating(true);
    scratch.SetFrame(cell);
    scratch.SetPosition(x, y);
    scratch.DrawLayer(*strip.GetSurface());
  }
  // The scratch slot is released whether or not the load succeeded, so it holds nothing between
  // draws.
  scratch.Release();
}

// Example: with value 2, heroine 2 gets cell 3 and the others 0. With value 0 and highlight 0, all
// get cell 2. With value 0 and highlight 3, only heroine 3 gets cell 2.
int NameCell(int value, int highlighted, int heroine) {
  if (value == heroine) return kAnnouncedCell;
  if (value == 0 && (highlighted == 0 || highlighted == heroine)) return kLitCell;
  return 0;
}

bool KoukandoDisp(CScript& script) {
  script.ConsumeToken();
  const int value = script.EvaluateParameter();
  // A value of no heroine is reported and the display is left as it is; play goes on.
  if (value < 0 || value > kHeroines) {
    script.ScriptError(Tr(script_texts::kBadParameter), std::to_string(value));
    // Returning true lets the script run on after the error is reported.
    return true;
  }
  ShowAffection(script, value);
  return true;
}

// `kaisou_end`: inside a recollection the replay ends here; in play it does nothing.
bool KaisouEnd(CScript& script) {
  script.ConsumeToken();
  // In scenario mode the statement is a no-op. Otherwise fast-forward stops, the slot 298 sprite
  // is released, and this handler alone returns false.
  if (script.IsScenarioMode()) return true;
  script.SetFastForward(false);
  if (script.GetEngine().sprites != nullptr) script.GetEngine().sprites->At(kIndicatorSlot).Release();
  return false;
}

bool Map(CScript& script) {
  script.ConsumeToken();
  return true;
}

bool Ending(CScript& script) {
  script.ConsumeToken();
  char word[CScript::kParameterCapacity];
  // The parameter is read and discarded, which only consumes it from the script.
  script.ReadParameter(word);
  return true;
}

}  // namespace

int AffectionLevelCell(int level, bool announced) {
  // Examples: level 1 gives 0, level 3 gives 4 (5 when not announced), and levels 5 and up all
  // give 8 or 9.
  const int cell = level < kTopLevel ? level * 2 - 2 : kTopLevelCell;
  return announced ? cell : cell + 1;
}

void ShowAffection(CScript& script, int value) {
  Engine& engine = script.GetEngine();
  const GameState& state = *engine.state;
  const int mode = state.flags[kAffectionModeFlag];
  // With mode 0, or without a sprite table, nothing is drawn and neither slot is released.
  if (mode == 0 || engine.sprites == nullptr) return;
  SpriteTable& sprites = *engine.sprites;
  CDIBSprite& strip = sprites.At(message_slots::kAffectionA);
  CDIBSprite& close = sprites.At(message_slots::kAffectionB);
  if (mode == kRemovedMode) {
    strip.Release();
    close.Release();
    return;
  }
  if (value != 0) PlaySound(script);
  close.Load(kCloseButton);
  close.SetAnimating(true);
  close.SetFrame(0);
  // The strip starts transparent and takes the shapes of the plates drawn into it, so that the
  // scene between them stays as it is and the close button beside them can be pointed at.
  strip.CreateBox(kStripWidth, kStripHeight, 1, false, false);
  strip.SetAlpha(true);
  // An announcement is fully opaque; a refresh uses the configured Koukando alpha for both the
  // strip and the button.
  const int opacity = value != 0 ? kFullOpacity : engine.settings.koukando.alpha;
  strip.SetOpacity(opacity);
  close.SetOpacity(opacity);
  const int highlighted = state.flags[kAffectionHighlightFlag];
  for (int heroine = 1; heroine <= kHeroines; ++heroine) {
    const int nameCell = NameCell(value, highlighted, heroine);
    DrawInto(sprites, strip, kNamePictures[heroine - 1], nameCell, 0, 0);
    // The level flags follow the mode flag, so heroine 1's level is flag 101.
    const int level = state.flags[kAffectionModeFlag + heroine];
    // A level of 0 or below leaves only her name plate on the strip.
    if (level <= 0) continue;
    // A name in cell 0, neither lit nor announced, takes the dim level picture.
    const char* picture = nameCell < kLitCell ? kDimLevelPicture : kLevelPicture;
    DrawInto(sprites, strip, picture, AffectionLevelCell(level, value == heroine), kLevelX[heroine - 1], kLevelY);
  }
}

void CloseAffection(CScript& script) {
  // Setting the removed mode first makes the redraw release the strip and the button.
  script.GetEngine().state->flags[kAffectionModeFlag] = kRemovedMode;
  ShowAffection(script, 0);
}

void RegisterAffectionStatements(CScript& script) {
  script.SetStatementHandler("koukando_disp", KoukandoDisp);
  script.SetStatementHandler("kaisou_end", KaisouEnd);
  script.SetStatementHandler("map", Map);
  script.SetStatementHandler("ending", Ending);
}

}  // namespace halcyra
