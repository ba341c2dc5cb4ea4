#include "tools/halcyra-tool/RoutePlayer.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "app/TMainForm.h"
#include "media/CDS.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/HeadlessPlatform.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "system/SaveLoadScreen.h"
#include "tools/halcyra-tool/AudioFingerprint.h"
#include "tools/halcyra-tool/CheckpointList.h"
#include "tools/halcyra-tool/ScriptCoverage.h"
#include "tools/halcyra-tool/ScriptFaultBox.h"

namespace halcyra {
namespace {

std::string VariablesText(const GameState& state) {
  std::string text;
  for (int i = 0; i < GameState::kVariableCount; ++i) {
    text += static_cast<char>('A' + i) + ("=" + std::to_string(state.variables[i])) + "\n";
  }
  for (int i = 0; i < GameState::kFlagCount; ++i) {
    if (state.flags[i] != 0) text += "F" + std::to_string(i) + "=" + std::to_string(state.flags[i]) + "\n";
  }
  return text;
}

// A box on one line, as a report names it: a script error's caption "scr/open.scr (68)" as the
// place "scr/open.scr:68", then the text.
std::string OneLine(const MessageBoxRequest& box) {
  std::string caption = ShiftJisToUtf8(box.caption);
  const std::size_t open = caption.rfind(" (");
  if (open != std::string::npos && caption.back() == ')' && open + 3 < caption.size() &&
      std::all_of(caption.begin() + static_cast<std::ptrdiff_t>(open) + 2, caption.end() - 1,
                  [](char c) { return c >= '0' && c <= '9'; })) {
    caption = caption.substr(0, open) + ":" + caption.substr(open + 2, caption.size() - open - 3);
  }
  std::string text = ShiftJisToUtf8(box.text);
  std::replace(text.begin(), text.end(), '\n', ' ');
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return caption.empty() ? text : caption + ": " + text;
}

}  // namespace

RoutePlayer::RoutePlayer(RouteSetup setup, std::vector<int> plan)
    : setup_(std::move(setup)), plan_(std::move(plan)), seen_(setup_.capturedAlready) {}

RouteOutcome RoutePlayer::Play() {
  HeadlessOptions headless;
  headless.frameLimit = setup_.frameLimit;
  headless.accelerated = setup_.accelerated;
  // A game that stops drawing (an inactive window, a long sleep) still ends in virtual time.
  headless.timeLimit = TimeLimit();
  headless.endWhen = [this] { return ended_ || ScenarioOver(); };
  HeadlessPlatform platform(headless);
  std::string error;
  if (input_ && !platform.LoadInputScript(*input_, error)) {
    outcome_.errors.push_back(error);
    return outcome_;
  }
  platform.NullAudio().SetCapturing(true);
  platform.SetFrameObserver([this](int, const std::uint32_t* pixels, int width, int height) {
    SeeFrame(pixels, width, height);
  });
  MainFormOptions form;
  form.forceSoftware = !setup_.accelerated;
  form.executablePath = (std::filesystem::path(setup_.gameFolder) / "halcyra").string();
  bool stoppedAtStart = false;
  {
    TMainForm mainForm(platform, form);
    platform_ = &platform;
    form_ = &mainForm;
    mainForm.GetEngine().playWatch = this;
    if (!mainForm.Run()) outcome_.errors.push_back("the headless window could not be opened");
    stoppedAtStart = mainForm.IsStopped();
    FinishCaptures(true);
    mainForm.GetEngine().playWatch = nullptr;
    form_ = nullptr;
  }
  outcome_.frames = platform.PresentedFrames();
  CollectFaults(platform, stoppedAtStart);
  return outcome_;
}

bool RoutePlayer::ScenarioOver() const {
  return input_ && platform_ != nullptr && form_ != nullptr && platform_->InputDelivered() &&
         form_->GetEngine().waitingForInput;
}

std::uint32_t RoutePlayer::TimeLimit() const {
  return static_cast<std::uint32_t>(setup_.frameLimit) * 100u + 10000u;
}

void RoutePlayer::CollectFaults(const HeadlessPlatform& platform, bool stoppedAtStart) {
  // The boxes came before the end the route's own faults tell of.
  std::vector<std::string> boxes;
  if (stoppedAtStart) boxes.emplace_back("the game could not start: it stopped at its start-up box");
  for (const MessageBoxRecord& box : platform.MessageBoxes()) {
    if (stoppedAtStart || IsScriptFault(box.request)) boxes.push_back(OneLine(box.request));
  }
  outcome_.errors.insert(outcome_.errors.begin(), boxes.begin(), boxes.end());
  const bool stoppedByLimit = platform.PresentedFrames() >= setup_.frameLimit || platform.Ticks() >= TimeLimit();
  if (input_ && !platform.InputDelivered()) {
    outcome_.errors.push_back("the play ended before every line of the input was delivered; its last statement was at " + lastPlace_);
  } else if (!ended_ && !stoppedAtStart && stoppedByLimit && !input_) {
    outcome_.errors.push_back("the route did not come back to the title within " +
                              std::to_string(setup_.frameLimit) + " frames; its last statement was at " +
                              lastPlace_ + " (a wait for the player, or a loop?)");
  }
}

void RoutePlayer::StatementReached(CScript& script) {
  if (ended_) return;
  if (script.Token()[0] == '\0') return RanOffTheEnd();
  const int line = script.Reader().LineNumber();
  const std::string place = CScript::LooseFileLabel(script.ScriptPath()) + ":" + std::to_string(line);
  // Faults name the last statement that ran; a comment after it is none.
  if (script.Token()[0] != ';') lastPlace_ = place;
  if (setup_.coverage != nullptr) setup_.coverage->Reached(script.ScriptPath(), line);
  if (!input_) KeepPace(script);
  ListenToSpeech(script);
  NoteCheckpoint(script, place);
  // The story is over once it goes back to the title.
  if (std::string_view(script.Token()) == "title") ended_ = true;
}

void RoutePlayer::RanOffTheEnd() {
  outcome_.errors.push_back(lastPlace_ + ": the script runs off its end after this line (end it with title, change or a jump)");
  ended_ = true;
}

// The route reads as a quick player would in auto mode: text at once, a tenth of a second a
// line or the line's voice, screen effects cut short. Voices and self-voicing are heard, so the
// checkpoints keep them; skip mode would silence both. Auto mode ends at the title, at a hidden
// window and wherever the game asks; the route goes on past unread text too. A scenario keeps
// the pace its input gives.
void RoutePlayer::KeepPace(CScript& script) {
  Engine& engine = script.GetEngine();
  Settings& settings = engine.settings;
  settings.message.speed = 0;
  settings.skip.wait = 0;
  settings.skip.charWait = 0;
  settings.skip.voice = false;
  settings.skip.effect = true;
  settings.skip.unread = false;
  if (!engine.autoMode && !engine.titleMenuActive) script.SetAutoMode(true);
}

// Self-voicing speaks what a player reads, so that the checkpoints keep it.
void RoutePlayer::ListenToSpeech(CScript& script) {
  script.GetEngine().settings.speech.selfVoicing = true;
  script.GetPlatform().Speech().SetEnabled(true);
}

void RoutePlayer::NoteCheckpoint(CScript& script, const std::string& place) {
  std::string name = CheckpointList::NameInMark(script.Reader().LineText());
  if (name.empty() && setup_.checkpoints != nullptr) {
    const std::string* listed = setup_.checkpoints->At(script.ScriptPath(), script.Reader().LineNumber());
    if (listed != nullptr) name = *listed;
  }
  if (name.empty()) return;
  if (!CheckpointList::IsValidName(name)) {
    outcome_.errors.push_back(place + ": the checkpoint name \"" + name + "\" may hold letters, digits, - and _ only");
    return;
  }
  if (!seen_.insert(name).second) return;
  CheckpointCapture capture;
  capture.name = name;
  capture.place = place;
  capture.variables = VariablesText(*script.GetEngine().state);
  pending_.push_back(std::move(capture));
}

int RoutePlayer::ChoiceToTake(const ChoiceRegistry& choices) {
  if (ended_ || input_) return -1;
  if (static_cast<int>(outcome_.taken.size()) >= kChoiceLimit) {
    outcome_.errors.push_back(lastPlace_ + ": more than " + std::to_string(kChoiceLimit) +
                              " choices in one route (do the choices loop?)");
    ended_ = true;
    return -1;
  }
  // The plan counts the choices in their script order, which a shuffled select does not change.
  std::vector<int> order(static_cast<std::size_t>(choices.registered));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return choices.numbers[static_cast<std::size_t>(a)] < choices.numbers[static_cast<std::size_t>(b)];
  });
  const std::size_t index = outcome_.taken.size();
  const int planned = index < plan_.size() ? plan_[index] : 0;
  const int taken = std::clamp(planned, 0, std::max(choices.registered - 1, 0));
  const int position = order.empty() ? -1 : order[static_cast<std::size_t>(taken)];
  outcome_.taken.push_back(taken);
  outcome_.offered.push_back(choices.registered);
  const std::string answer = position >= 0 ? ShiftJisToUtf8(choices.texts[static_cast<std::size_t>(position)]) : "?";
  outcome_.choiceTexts.push_back(choices.question.empty() ? answer : ShiftJisToUtf8(choices.question) + " -> " + answer);
  return position;
}

bool RoutePlayer::StartsFromTitle() {
  if (input_) return false;
  // Coming back to the title menu ends the route as the title statement does.
  if (started_) ended_ = true;
  started_ = true;
  return !ended_;
}

void RoutePlayer::SeeFrame(const std::uint32_t* pixels, int width, int height) {
  // A save or load statement's screen waits for the player: the route leaves it at once.
  if (!input_) RequestSaveLoadClose();
  if (pending_.empty() || form_ == nullptr) return;
  const bool waiting = form_->GetEngine().waitingForInput;
  for (CheckpointCapture& capture : pending_) {
    if (waiting && capture.frame.pixels.empty()) TakeFrame(capture, pixels, width, height);
  }
  if (!waiting) FinishCaptures(false);
}

void RoutePlayer::TakeFrame(CheckpointCapture& capture, const std::uint32_t* pixels, int width, int height) {
  capture.frame.width = width;
  capture.frame.height = height;
  capture.frame.pixels.assign(pixels, pixels + static_cast<std::ptrdiff_t>(width) * height);
  capture.speech = platform_->SpeechLog().Log();
}

// A checkpoint's sound is taken once its wait is over, so that it holds the line's voice whole;
// at the route's end every checkpoint still open is finished with the last frame.
void RoutePlayer::FinishCaptures(bool routeOver) {
  const int rate = platform_->NullAudio().SampleRate() > 0 ? platform_->NullAudio().SampleRate() : CDS::kSampleRate;
  std::string audio;
  for (auto capture = pending_.begin(); capture != pending_.end();) {
    if (routeOver && capture->frame.pixels.empty()) {
      TakeFrame(*capture, platform_->LastFrame().data(), platform_->LastFrameWidth(), platform_->LastFrameHeight());
    }
    if (capture->frame.pixels.empty()) {
      ++capture;
      continue;
    }
    if (audio.empty()) audio = AudioFingerprint::Of(platform_->NullAudio().Captured(), rate).Text();
    capture->audio = audio;
    outcome_.checkpoints.push_back(std::move(*capture));
    capture = pending_.erase(capture);
  }
}

}  // namespace halcyra
