// A whole engine for the fuzz targets that play: the headless platform, the display and its 300
// sprites, the seven sound channels on the headless output, the text renderer with the box
// font, and the script engine with every statement attached, as the main window builds them.
// The player presses a pseudo-random input at every poll, and the window closes once the polls of
// the current phase are spent, so that every wait ends.
#pragma once

#include <cstdint>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "graphics/CDIB.h"
#include "platform/window/HeadlessPlatform.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptHost.h"

namespace halcyra::fuzz {

class FuzzEngine {
 public:
  explicit FuzzEngine(std::uint32_t inputSeed);
  ~FuzzEngine();
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

  CScript& Script() { return script_; }
  Engine& GetEngine() { return engine_; }
  // The window stays open for this many further polls.
  void StartPhase(int polls) { host_.StartPhase(polls); }
  bool IsClosing() const { return host_.IsClosing(); }
  // Runs statements until one ends the run, the phase's polls are spent or budget statements ran.
  void Run(int budget);

 private:
  class PlayerHost : public ScriptHost {
   public:
    PlayerHost(HeadlessPlatform& platform, Engine& engine, std::uint32_t seed)
        : platform_(platform), engine_(engine), seed_(seed) {}
    void StartPhase(int polls) { pollsLeft_ = polls; }
    void ProcessMessages() override;
    bool IsClosing() const override { return pollsLeft_ <= 0; }
    bool IsRunningActive() const override { return true; }
    int MouseX() const override { return mouseX_; }
    int MouseY() const override { return mouseY_; }
    bool TitleRequested() const override { return false; }
    bool IsCtrlDown() const override { return false; }
    void SetTextSize(int) override {}

   private:
    HeadlessPlatform& platform_;
    Engine& engine_;
    std::uint32_t seed_;
    int pollsLeft_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
  };
  class NoPainter : public ScreenPainter {
   public:
    void PaintScreen() override {}
  };

  HeadlessPlatform platform_;
  Engine engine_;
  PlayerHost host_;
  NoPainter painter_;
  DroppedErrors soundErrors_;
  CScript script_;
};

}  // namespace halcyra::fuzz
