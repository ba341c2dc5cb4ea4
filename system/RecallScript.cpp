#include "system/RecallScript.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "graphics/SpriteTable.h"
#include "media/SoundChannels.h"
#include "scenario/LayerModel.h"
#include "scenario/MessageWindow.h"
#include "scenario/ScenarioStatements.h"
#include "scenario/ScreenEffects.h"
#include "scenario/SoundCommands.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/MessagePage.h"
#include "script/ScriptHost.h"
#include "system/ExtrasScreen.h"
#include "system/GameScreenMark.h"
#include "system/GameSystemOperations.h"
#include "system/PlayerScreenHost.h"
#include "system/ScreenSlots.h"

namespace halcyra {
namespace {

constexpr char kRecallName[] = "recall";
constexpr int kEffectChannels[] = {2, 5, 6};
constexpr int kVoiceChannel = 4;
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
std::unique_ptr<GameState> MakeRecallState(const GameState& live, std::string_view name, int value) {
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
  state->SetScriptName(name);
  state->variables['K' - 'A'] = 1;
  state->variables['L' - 'A'] = value;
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

// Back to the extras after a replay the player chose there: its screen, music and modes.
void ReturnToExtras(CScript& script) {
  Engine& engine = script.GetEngine();
  engine.titleMenuActive = true;
  if (PlayerScreenHost* host = AttachedPlayerScreenHost()) host->ShowReplayExit(false);
  if (engine.sprites != nullptr) {
    ReleaseSlots(engine, 0, kLastOverlaySlot);
    // A replay ended by `change` in fast-forward leaves no indicator over the list.
    engine.sprites->At(message_slots::kIndicator).Release();
  }
  if (engine.channels != nullptr) {
    for (const int channel : kEffectChannels) (*engine.channels)[channel].SetVolume(engine.settings.volume.se, true);
    (*engine.channels)[kVoiceChannel].SetVolume(engine.settings.volume.voice, true);
  }
  PlayExtrasTheme(script);
  script.SetAutoMode(false);
  script.SetSkipMode(false);
}

}  // namespace

bool RunRecollection(CScript& script, std::string_view name, int value, bool fromLoad) {
  Engine& engine = script.GetEngine();
  // The list the player chose from fades away; the replay brings in its own scene.
  if (!fromLoad) FadeScreen(script, ScreenFade::kOut);
  std::unique_ptr<GameState> recallState = MakeRecallState(*engine.state, name, value);
  std::swap(engine.state, recallState);
  // The live record is put aside meanwhile: no save may be written from the replay's copy.
  engine.recollectionRunning = true;
  const GameScreenMark replayIsTheGame(false);
  // The replay's page starts empty in a window shown; the live page comes back after.
  MessagePage page;
  page.hasPageBuffer = engine.message.hasPageBuffer;
  page.windowShown = true;
  std::swap(engine.message, page);
  script.Host().SetTextSize(0);
  CScript replay(script.GetPlatform(), script.Host(), engine);
  RegisterScenarioStatements(replay);
  RegisterGameSystem(replay);
  const bool loaded = replay.LoadScript("scr\\" + std::string(name) + ".scr", false);
  if (loaded) {
    PrepareScreen(replay);
    if (!fromLoad) {
      engine.titleMenuActive = false;
      if (PlayerScreenHost* host = AttachedPlayerScreenHost()) host->ShowReplayExit(true);
    }
    bool playing = true;
    while (playing) playing = !script.IsClosing() && !script.IsTitleRequested() && replay.Tick();
    // The replay's last picture fades out before the list comes back.
    if (!fromLoad) FadeScreen(script, ScreenFade::kOut);
  }
  engine.recollectionRunning = false;
  engine.requests.leaveReplay = false;
  std::swap(engine.message, page);
  std::swap(engine.state, recallState);
  if (!fromLoad) ReturnToExtras(script);
  engine.input.ClearInput(0, true);
  return loaded;
}

bool PlayRecallScript(CScript& script) { return RunRecollection(script, kRecallName, 0, true); }

}  // namespace halcyra
