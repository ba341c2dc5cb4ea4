#include "system/RecallScript.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "graphics/SpriteTable.h"
#include "media/SoundChannels.h"
#include "scenario/LayerModel.h"
#include "scenario/MessageWindow.h"
#include "scenario/ScenarioStatements.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptHost.h"
#include "system/GameSystemOperations.h"

namespace halcyra {
namespace {

constexpr char kRecallPath[] = "scr\\recall.scr";
constexpr char kRecallName[] = "recall";
constexpr char kDefaultWindowPicture[] = "_Window";
constexpr int kFirstOverlaySlot = 130;
constexpr int kLastOverlaySlot = 229;
constexpr int kTextSurfaceSlot = 33;
constexpr int kTextHolderSlot = 34;
constexpr int kRecalledLayers = 4;
constexpr int kMusicChannel = 0;
// The layout values a window without a picture takes from the live one: x, y, width, height,
// frame x and frame y.
constexpr int kPlacementValues = 6;

// The state the summary starts from: the live one without what belongs to the play-through.
std::unique_ptr<GameState> MakeRecallState(const GameState& live) {
  auto state = std::make_unique<GameState>(live);
  std::fill(state->flags, state->flags + GameState::kFirstGlobalFlag, std::uint8_t{0});
  state->backlogWriteIndex = 0;
  state->backlogWrapped = 0;
  state->backlogCount = 0;
  std::memset(state->backlog, 0, sizeof state->backlog);
  GameState::CopyName(state->music, "");
  GameState::CopyName(state->pendingVoice, "");
  for (EffectSound& sound : state->effectSound) {
    GameState::CopyName(sound.name, "");
    sound.loop = 0;
  }
  for (char (&picture)[64] : state->layerPicture) GameState::CopyName(picture, "");
  state->flags[GameState::kBackgroundEffectFlag] = 0;
  state->flags[GameState::kTextSizeFlag] = 0;
  state->flags[GameState::kRetWaitsOffFlag] = 1;
  state->flags[GameState::kChoicesCentredFlag] = 1;
  state->SetScriptName(kRecallName);
  state->variables['K' - 'A'] = 1;
  state->variables['L' - 'A'] = 0;
  // A game that never defined its normal window shows the summary in the default window at the
  // place of the live one.
  if (state->normalWindow.picture[0] == '\0') {
    GameState::CopyName(state->messageWindow.picture, kDefaultWindowPicture);
    std::copy_n(live.messageWindow.values, kPlacementValues, state->messageWindow.values);
  }
  return state;
}

void PrepareScreen(CScript& recall) {
  Engine& engine = recall.GetEngine();
  if (engine.sprites != nullptr) {
    for (int layer = 0; layer < kRecalledLayers; ++layer) engine.sprites->At(SlotOfLayer(layer)).Release();
    for (int slot = kFirstOverlaySlot; slot <= kLastOverlaySlot; ++slot) engine.sprites->At(slot).Release();
    LoadWindowPictures(recall);
    engine.sprites->At(kTextHolderSlot).Release();
    engine.sprites->At(kTextSurfaceSlot).Release();
    RemoveNameWindow(engine);
  }
  if (engine.channels != nullptr) (*engine.channels)[kMusicChannel].Stop();
}

}  // namespace

bool PlayRecallScript(CScript& script) {
  Engine& engine = script.GetEngine();
  std::unique_ptr<GameState> recallState = MakeRecallState(*engine.state);
  std::swap(engine.state, recallState);
  // The live record is put aside meanwhile: no save may be written from the summary's copy.
  engine.recollectionRunning = true;
  // The summary's page starts empty in a window shown; the loaded game's page comes back after.
  MessagePage page;
  page.hasPageBuffer = engine.message.hasPageBuffer;
  page.windowShown = true;
  std::swap(engine.message, page);
  script.Host().SetTextSize(0);
  CScript recall(script.GetPlatform(), script.Host(), engine);
  RegisterScenarioStatements(recall);
  RegisterGameSystem(recall);
  const bool loaded = recall.LoadScript(kRecallPath, false);
  if (loaded) {
    PrepareScreen(recall);
    bool playing = true;
    while (playing) playing = !script.IsClosing() && !script.IsTitleRequested() && recall.Tick();
  }
  engine.recollectionRunning = false;
  std::swap(engine.message, page);
  std::swap(engine.state, recallState);
  engine.input.ClearInput(0, true);
  return loaded;
}

}  // namespace halcyra
