/*
 * Lays out the message window's icon bar. It loads the icon pictures that apply, places them all
 * at one offset from the window layout, and shows or hides them by game state and Window settings.
 * Every picture spans the whole bar, so CloseUpIcons finds each button's opaque columns and slides
 * later icons left over a hidden one. Each frame, HoverIcons resets shown icons and highlights the
 * first one under the pointer with its guide picture. EnterIcon plays the spoken guide and sets
 * the affection display's opacity.
 */
#include "scenario/IconBar.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scenario/GuideVoices.h"
#include "scenario/InterfacePicture.h"
#include "scenario/MessageWindow.h"
#include "script/CScript.h"
#include "script/Engine.h"

namespace halcyra {
namespace {

namespace slots = message_slots;

// Added to the layout's x and y; every icon gets the same position.
constexpr int kIconOffsetX = 332;
constexpr int kIconOffsetY = 34;
constexpr int kGuideFlag = 100;  // the scenario flag that changes icon 8's guide

struct IconPicture {
  int icon;
  const char* path;
};
constexpr IconPicture kIconPictures[] = {
    {kIconLog, "cg\\_iLog.psd"},         {kIconLoad, "cg\\_iLoad.psd"},
    {kIconSave, "cg\\_iSave.psd"},       {kIconPreviousChoice, "cg\\_iPrevSel.psd"},
    {kIconNextChoice, "cg\\_iNextSel.psd"}, {kIconSkip, "cg\\_iSkip.psd"},
    {kIconAuto, "cg\\_iAuto.psd"},       {kIconOption, "cg\\_iOption.psd"},
    {kIconExit, "cg\\_iExit.psd"}};

// Load and save need scenario mode with saving allowed, the choice icons need scenario mode, exit
// appears only outside it, and every other icon always applies.
bool IconApplies(int icon, bool scenario, bool noSave) {
  switch (icon) {
    case kIconLoad:
    case kIconSave: return scenario && !noSave;
    case kIconPreviousChoice:
    case kIconNextChoice: return scenario;
    case kIconExit: return !scenario;
    default: return true;
  }
}

// The guide voice entry of an icon; 0 for none.
int GuideEntry(int icon, bool alternative) {
  // Icons 1 to 7 speak their own entry. Icon 8 speaks 8, or 9 with the guide flag at 1, and icon
  // 14 speaks 9. Exit, hide and the rest give 0.
  if (icon > 0 && icon < kIconOption) return icon;
  if (icon == kIconOption) return alternative ? 9 : 8;
  if (icon == kIconAffectionClose) return 9;
  return 0;
}

void ShowGuidePicture(Engine& engine, int icon, bool alternative) {
  CDIBSprite& guide = engine.sprites->At(slots::kIconGuide);
  // Guide cells: icon n below 8 shows cell n-1 (icon 3 shows cell 2), icon 8 shows cell 7 or 8,
  // and icon 14 shows cell 15. Other icons leave the guide hidden.
  if (icon < kIconOption) {
    guide.SetFrame(icon - 1);
  } else if (icon == kIconOption) {
    guide.SetFrame(alternative ? 8 : 7);
  } else if (icon == kIconAffectionClose) {
    guide.SetFrame(15);
  } else {
    return;
  }
  guide.Show(true);
}

// The columns of an icon's picture that its button takes: from the first column with an opaque
// pixel in the first cell to past the last one (the pictures are the whole bar's width, each
// with its own button in its place). Nothing for a picture without alpha: it has no gaps.
struct Columns {
  int left = 0;
  int right = 0;
};

Columns ButtonColumns(const CDIBSprite& sprite) {
  const CDIBitmap* surface = sprite.GetSurface();
  if (surface == nullptr || !surface->HasAlpha()) return {};
  const int width = surface->GetWidth();
  const int height = surface->GetHeight();
  const std::uint32_t* pixels = surface->GetBits(0);
  std::vector<std::uint32_t> alpha(static_cast<std::size_t>(width), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // ORing the top (alpha) byte of every row leaves a column nonzero when any of its pixels is
    // not fully transparent.
    for (int x = 0; x < width; ++x) alpha[static_cast<std::size_t>(x)] |= row[x] >> 24;
  }
  const auto opaque = [](std::uint32_t a) { return a != 0; };
  const auto first = std::find_if(alpha.begin(), alpha.end(), opaque);
  if (first == alpha.end()) return {};
  const auto last = std::find_if(alpha.rbegin(), alpha.rend(), opaque);
  // right is one past the last opaque column: opaque columns 100 to 139 give {100, 140}.
  return {static_cast<int>(first - alpha.begin()), static_cast<int>(alpha.rend() - last)};
}

// An icon hidden for now (the backlog's while it is empty, the previous choice's while there is
// none) gives its place to the icons right of it, so the bar shows no hole.
void CloseUpIcons(SpriteTable& sprites, int x, int y) {
  struct Placed {
    CDIBSprite* sprite;
    Columns columns;
  };
  std::vector<Placed> placed;
  for (const IconPicture& picture : kIconPictures) {
    CDIBSprite& sprite = sprites.At(message_slots::kIconBase + picture.icon);
    const Columns columns = ButtonColumns(sprite);
    // A released picture, one without alpha, or one that is fully transparent is neither measured
    // nor moved.
    if (columns.right > columns.left) placed.push_back({&sprite, columns});
  }
  // Sorting by left column orders the buttons as they stand on the bar, whatever the order of
  // kIconPictures.
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.columns.left < b.columns.left; });
  int shift = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    placed[i].sprite->SetPosition(x - shift, y);
    if (placed[i].sprite->IsShown()) continue;
    const int nextLeft = i + 1 < placed.size() ? placed[i + 1].columns.left : placed[i].columns.right;
    // A hidden icon adds the distance from its left edge to the next button's left edge, which
    // covers its button and gap. With buttons at 0, 50 and 100, hiding the middle one moves the
    // third left by 50. A hidden last icon adds only its own width.
    shift += nextLeft - placed[i].columns.left;
  }
}

}  // namespace

// In scenario mode with saving allowed, every picture except exit's.
std::vector<std::string> ScenarioIconPictures() {
  std::vector<std::string> paths;
  for (const IconPicture& picture : kIconPictures) {
    if (IconApplies(picture.icon, true, false)) paths.emplace_back(picture.path);
  }
  return paths;
}

void SetupIconBar(CScript& script) {
  Engine& engine = script.GetEngine();
  const GameState& state = *engine.state;
  SpriteTable& sprites = *engine.sprites;
  const WindowLayout layout = CurrentLayout(state);
  const bool noSave = state.flags[GameState::kNoSaveFlag] != 0;
  for (const IconPicture& picture : kIconPictures) {
    CDIBSprite& sprite = sprites.At(slots::kIconBase + picture.icon);
    if (!IconApplies(picture.icon, script.IsScenarioMode(), noSave)) {
      sprite.Release();
      continue;
    }
    // A failed load leaves the sprite released and already reported, and the loop moves on to the
    // other icons.
    if (!LoadInterfacePicture(script, sprite, kIconBarFeature, picture.path)) continue;
    sprite.SetPosition(layout.x + kIconOffsetX, layout.y + kIconOffsetY);
    sprite.SetFrame(0);
    sprite.SetAnimating(true);
  }
  // The log icon shows only while the backlog has entries.
  sprites.At(slots::kIconBase + kIconLog).Show(state.backlogCount > 0);
  // The previous-choice icon shows only while a choice can be returned to.
  sprites.At(slots::kIconBase + kIconPreviousChoice).Show(engine.saveMenu.mnPrev);
  const Settings::Window& window = engine.settings.window;
  if (!window.window) {
    sprites.At(slots::kBackground).Show(false);
    sprites.At(slots::kNameBackground).Show(false);
  }
  if (!window.board) sprites.At(slots::kNameBoard).Show(false);
  // With icons switched off, every icon slot hides and no closing up is done.
  if (!window.icon) {
    for (int slot = slots::kIconBase; slot <= slots::kLastIcon; ++slot) sprites.At(slot).Show(false);
    return;
  }
  CloseUpIcons(sprites, layout.x + kIconOffsetX, layout.y + kIconOffsetY);
}

void HideNextChoiceIcon(CScript& script) {
  Engine& engine = script.GetEngine();
  CDIBSprite& icon = engine.sprites->At(slots::kIconBase + kIconNextChoice);
  // Returning when the icon is already hidden makes the close-up happen once, not every frame of a
  // choice.
  if (!icon.IsShown()) return;
  icon.Show(false);
  const WindowLayout layout = CurrentLayout(*engine.state);
  CloseUpIcons(*engine.sprites, layout.x + kIconOffsetX, layout.y + kIconOffsetY);
}

int HoverIcons(CScript& script) {
  Engine& engine = script.GetEngine();
  SpriteTable& sprites = *engine.sprites;
  sprites.At(slots::kIconGuide).Show(false);
  // The first pass resets every shown icon before the second highlights one, so a previously
  // highlighted icon returns to cell 0.
  for (int icon = 1; icon <= kLastHoverIcon; ++icon) {
    CDIBSprite& sprite = sprites.At(slots::kIconBase + icon);
    if (sprite.IsShown()) sprite.SetFrame(0);
  }
  for (int icon = 1; icon <= kLastHoverIcon; ++icon) {
    CDIBSprite& sprite = sprites.At(slots::kIconBase + icon);
    if (!sprite.HitTest(script.MouseX(), script.MouseY())) continue;
    sprite.SetFrame(1);
    if (engine.settings.window.guide) {
      // A guide flag value of exactly 1 selects the alternative guide for icon 8.
      ShowGuidePicture(engine, icon, engine.state->flags[kGuideFlag] == 1);
    }
    return icon;
  }
  return 0;
}

void EnterIcon(CScript& script, int icon) {
  Engine& engine = script.GetEngine();
  const Settings& settings = engine.settings;
  // Icon 0 (none) and exit get no spoken guide.
  if (icon > 0 && icon != kIconExit) {
    const int entry = GuideEntry(icon, engine.state->flags[kGuideFlag] == 1);
    if (entry > 0) PlayGuideVoice(script, entry);
  }
  const bool affection = icon == kIconAffectionAdvance || icon == kIconAffectionClose;
  // Affection icons make the display fully opaque. Any other value, including 0 when the pointer
  // leaves, restores the configured alpha.
  const int opacity = affection ? 255 : settings.koukando.alpha;
  engine.sprites->At(slots::kAffectionA).SetOpacity(opacity);
  engine.sprites->At(slots::kAffectionB).SetOpacity(opacity);
}

}  // namespace halcyra
