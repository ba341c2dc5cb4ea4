// One route through a game, played headless on the virtual clock in skip mode: from the title
// menu's start to the return to the title, taking at each choice the one its plan names (the
// first past the plan's end). It reports the choices it met, the faults it saw, the lines it
// reached and what stood on screen and in the speakers at each checkpoint.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/codecs/PngFile.h"
#include "script/PlayWatch.h"

namespace halcyra {

class CheckpointList;
class HeadlessPlatform;
class ScriptCoverage;
class TMainForm;

// What a checkpoint found: the first frame shown after it while the game waited for the player,
// with the sound mixed and the speech spoken until that wait ended, and the variables at the
// checkpoint itself.
struct CheckpointCapture {
  std::string name;
  std::string place;      // "scr/open.scr:57"
  PngImage frame;
  std::string audio;      // the fingerprint of everything mixed so far (AudioFingerprint)
  std::string speech;     // what self-voicing spoke so far, one text a line
  std::string variables;  // A..Z, then every flag that is set
};

struct RouteOutcome {
  // Per choice met: the position taken among the choices in their script order, how many were
  // offered, and what it said ("question -> answer").
  std::vector<int> taken;
  std::vector<int> offered;
  std::vector<std::string> choiceTexts;
  std::vector<std::string> errors;
  std::vector<CheckpointCapture> checkpoints;
  int frames = 0;
};

struct RouteSetup {
  std::string gameFolder;  // absolute
  bool accelerated = false;
  int frameLimit = 20000;
  const CheckpointList* checkpoints = nullptr;
  ScriptCoverage* coverage = nullptr;
  std::set<std::string> capturedAlready;  // checkpoints an earlier route took
};

class RoutePlayer : public PlayWatch {
 public:
  // A route that meets more choices than this is taken for a loop and stopped.
  static constexpr int kChoiceLimit = 100;

  RoutePlayer(RouteSetup setup, std::vector<int> plan);
  // Plays a scenario instead: the input script (the run command's format) drives the game as a
  // player at the usual pace, from the title menu, and the play ends once every line of it was
  // delivered and the game waits for the player again, or at the title statement.
  void UseInput(std::string input) { input_ = std::move(input); }
  RouteOutcome Play();

  void StatementReached(CScript& script) override;
  int ChoiceToTake(const ChoiceRegistry& choices) override;
  bool StartsFromTitle() override;

 private:
  void KeepPace(CScript& script);
  static void ListenToSpeech(CScript& script);
  void NoteCheckpoint(CScript& script, const std::string& place);
  void RanOffTheEnd();
  void SeeFrame(const std::uint32_t* pixels, int width, int height);
  void TakeFrame(CheckpointCapture& capture, const std::uint32_t* pixels, int width, int height);
  void FinishCaptures(bool routeOver);
  void CollectFaults(const HeadlessPlatform& platform, bool stoppedAtStart);
  // The virtual milliseconds a route may take: a tenth of a second a frame allowed, and ten more.
  std::uint32_t TimeLimit() const;
  bool ScenarioOver() const;

  const RouteSetup setup_;
  std::vector<int> plan_;
  RouteOutcome outcome_;
  HeadlessPlatform* platform_ = nullptr;
  TMainForm* form_ = nullptr;
  std::vector<CheckpointCapture> pending_;  // marked, their wait not over yet
  std::set<std::string> seen_;
  std::string lastPlace_;
  std::optional<std::string> input_;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace halcyra
