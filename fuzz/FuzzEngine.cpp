/*
 * Builds a headless engine and drives its script with simulated player input. The constructor
 * wires the parts in the order they depend on each other: the display before the sprites that take
 * its context, the sound device before the channels and upkeep that play on it, and the text
 * renderer before its fonts. It then attaches every statement. At each poll the script host
 * discards platform events, uses up one poll of the current phase, and draws the next press and
 * mouse position from a single seed.
 */
#include "fuzz/FuzzEngine.h"

#include "scenario/ScenarioStatements.h"
#include "system/GameSystemOperations.h"

namespace halcyra::fuzz {
namespace {

// What the player may press: every input a wait, a choice or the backlog answers, or nothing.
constexpr std::uint32_t kPresses[] = {kInputWheelUp, kInputWheelDown, kInputAdvance,
                                      kInputCancel,  kInputMiddle,    kInputRestartKey,
                                      kInputDown,    kInputUp,        0};

}  // namespace

void FuzzEngine::PlayerHost::ProcessMessages() {
  platform_.DiscardEvents();
  // Once this reaches zero IsClosing turns true, so after StartPhase(12) the twelfth poll leaves
  // the window closing and every wait ends.
  --pollsLeft_;
  // A linear congruential step; the press and mouse read higher bits, which vary more than the low
  // ones. From seed 0 the seed becomes 12345, so the press index is 0 (wheel up), mouse x is 48
  // and mouse y is 0.
  seed_ = seed_ * 1103515245u + 12345u;
  engine_.input.SetInput(kPresses[(seed_ >> 16) % std::size(kPresses)], true);
  mouseX_ = static_cast<int>((seed_ >> 8) % 800);
  mouseY_ = static_cast<int>((seed_ >> 20) % 600);
}

// Members are built in declaration order, so platform_ and engine_ exist before host_ and script_
// take references to them.
FuzzEngine::FuzzEngine(std::uint32_t inputSeed)
    : host_(platform_, engine_, inputSeed), script_(platform_, host_, engine_) {
  engine_.display = std::make_unique<CDIB>();
  engine_.display->Init(platform_, painter_, true);
  engine_.sprites = std::make_unique<SpriteTable>(engine_.display->Context(), platform_.Ticks());
  engine_.display->SetSprites(engine_.sprites.get());
  engine_.display->SetPictureArchive(&engine_.pictures);
  engine_.sound = std::make_unique<CDS>(platform_.Audio(), soundErrors_);
  engine_.sound->OpenDevice(CDS::kChannels, CDS::kSampleRate, CDS::kBits);
  engine_.channels = std::make_unique<SoundChannels>(*engine_.sound, &engine_.sounds, engine_.vorbis,
                                                     engine_.settings);
  engine_.upkeep = std::make_unique<SoundUpkeep>(engine_.settings, *engine_.channels);
  engine_.fontRasterizer = std::make_unique<BoxRasterizer>();
  const Settings& settings = engine_.settings;
  engine_.text = std::make_unique<GlyphTextRenderer>(
      *engine_.fontRasterizer,
      TextSettingsView{settings.message.readedLumi, settings.message.readedLumi2, settings.heroName,
                       settings.familyName},
      nullptr);
  engine_.display->SetTextRenderer(engine_.text.get());
  for (const TextFont*& font : engine_.fonts) font = engine_.text->CreateFont({"box", 24, false, false});
  engine_.text->SetLabelFont(engine_.fonts[0]);
  engine_.text->SetRubyFont(engine_.fonts[3]);
  RegisterScenarioStatements(script_);
  RegisterGameSystem(script_);
}

// The channels go before the device they play on, as at the main window's end.
FuzzEngine::~FuzzEngine() {
  // Upkeep was built on the channels, so it is released before them.
  engine_.upkeep.reset();
  engine_.channels.reset();
  engine_.sound.reset();
}

void FuzzEngine::Run(int budget) {
  // Also stops as soon as Tick returns false; a budget of 0 runs nothing.
  for (int statement = 0; statement < budget && !host_.IsClosing(); ++statement) {
    if (!script_.Tick()) break;
  }
}

}  // namespace halcyra::fuzz
