/*
 * Runs a game's tests in a temporary copy of its folder: Run copies and enters it, reads the
 * checkpoint list and every script for coverage, plays routes depth-first and then each scenario
 * input, and checks coverage and checkpoints against the golden set. report_ collects every row,
 * captures_ and captured_ gather checkpoint captures from routes and scenarios alike, and each
 * Setup hands the names captured so far to the next play. Scripts must be read before any play so
 * coverage knows them, and coverage is checked only after every play. The destructor returns to
 * the starting folder and deletes the copy.
 */
#include "tools/halcyra-tool/GameTest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <system_error>

#include "platform/files/FileSystem.h"
#include "tools/halcyra-tool/FrameComparison.h"
#include "tools/halcyra-tool/GameFiles.h"
#include "tools/halcyra-tool/GoldenSet.h"
#include "tools/halcyra-tool/PlayerFileNames.h"

namespace halcyra {
namespace {

// The engine's own programs beside a game are not copied: the routes play in this process.
const std::set<std::string> kEnginePrograms = {"halcyra", "halcyra-gdi", "halcyra-tool", "updater"};

std::string PlanText(const std::vector<int>& taken) {
  if (taken.empty()) return "no choice";
  std::string text = "choices";
  // Choices are shown counted from one: taken {0, 2} gives "choices 1 3".
  for (const int choice : taken) text += " " + std::to_string(choice + 1);
  return text;
}

std::string Joined(const std::vector<std::string>& parts, const char* between) {
  std::string text;
  // The separator goes only between parts: {"a", "b"} with "; " gives "a; b".
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

std::string ChoicesMet(const RouteOutcome& play) {
  return play.choiceTexts.empty() ? "no choice met" : Joined(play.choiceTexts, "; ");
}

std::string Percent(int part, int whole) {
  char text[16];
  // An empty whole counts as fully reached; 45 of 60 gives "75 %", rounded to a whole percent.
  std::snprintf(text, sizeof text, "%.0f %%", whole == 0 ? 100.0 : 100.0 * part / whole);
  return text;
}

}  // namespace

GameTest::GameTest(GameTestOptions options) : options_(std::move(options)) {}

GameTest::~GameTest() {
  std::error_code ignored;
  // The working folder is restored before the copy is removed, so the process does not sit inside
  // the folder being deleted; both are skipped when Run never set them.
  if (!startFolder_.empty()) std::filesystem::current_path(startFolder_, ignored);
  if (!work_.empty()) std::filesystem::remove_all(work_, ignored);
}

// The game without its tests and without what playing left in it, in a folder of its own.
bool GameTest::MakeWorkCopy(std::string& error) {
  std::error_code code;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(code);
  // When the system temporary folder cannot be found, /tmp is used instead.
  if (code) temporary = "/tmp";
  std::string pattern = (temporary / "halcyra-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself and makes the folder, so pattern then holds the
  // real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a folder to play the game in under " + temporary.string();
    return false;
  }
  // Set only once the folder exists, so the destructor removes only a folder made here.
  work_ = pattern;
  for (const auto& entry : std::filesystem::directory_iterator(options_.gameFolder, code)) {
    const std::string name = entry.path().filename().string();
    // Left out: the tests folder, the engine's programs and every file a player's play would
    // leave.
    if (name == "tests" || kEnginePrograms.contains(name) || PlayerFileKindOf(name) != PlayerFileKind::kNone) continue;
    // Links are copied as links: one that leads back into its own folder cannot make the copy endless.
    std::filesystem::copy(entry.path(), work_ / name,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, code);
    // The first failed copy stops the loop; code then carries its reason into the message below.
    if (code) break;
  }
  if (code) error = "cannot copy the game to " + work_.string() + ": " + code.message();
  return !code;
}

// Each route starts as a new player's first game: no saves, no read list, no settings.
void GameTest::ClearPlayerFiles() const {
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(work_, code)) {
    if (PlayerFileKindOf(entry.path().filename().string()) != PlayerFileKind::kNone) {
      // Removal errors are not reported; the loop goes on with the next entry.
      std::filesystem::remove_all(entry.path(), code);
    }
  }
}

bool GameTest::ReadCheckpointList() {
  std::string text;
  // A game without a checkpoint list has nothing to parse, which counts as success.
  if (!ReadWholeFile((options_.testsFolder / CheckpointList::kListName).string(), text)) return true;
  std::vector<std::string> errors;
  if (checkpoints_.Parse(text, errors)) return true;
  // Parse errors become one failing row under the list's file name.
  report_.Add({"checkpoints", CheckpointList::kFileName, "", errors});
  return false;
}

void GameTest::ReadScripts() {
  // GameFiles opens the archives of the current folder, so this must run after Run has entered the
  // copy.
  GameFiles files;
  for (const GameFiles::Source& script : files.Scripts()) coverage_.AddScript(script.label, script.bytes);
}

// Depth-first: the deepest choice with an answer left takes its next answer; the choices after
// it start again from their first.
bool GameTest::NextPlan(const RouteOutcome& route, std::vector<int>& plan) {
  // Walks from the last choice back: with taken {1, 0, 2} and offered {2, 3, 3}, choice 3 is at
  // its last answer, choice 2 can move, so plan becomes {1, 1}. When every choice is at its last
  // answer, false is returned and plan is left as it was.
  for (std::size_t i = route.taken.size(); i-- > 0;) {
    if (route.taken[i] + 1 < route.offered[i]) {
      plan.assign(route.taken.begin(), route.taken.begin() + static_cast<std::ptrdiff_t>(i));
      plan.push_back(route.taken[i] + 1);
      return true;
    }
  }
  return false;
}

RouteSetup GameTest::Setup() {
  RouteSetup setup;
  setup.gameFolder = work_.string();
  setup.accelerated = options_.accelerated;
  setup.frameLimit = options_.frameLimit;
  setup.checkpoints = &checkpoints_;
  setup.coverage = &coverage_;
  // The checkpoint names captured by every earlier play go with each new setup.
  setup.capturedAlready = captured_;
  return setup;
}

void GameTest::PlayRoutes() {
  std::vector<int> plan;
  for (;;) {
    // Player files are cleared before each route, so no route starts with another's saves or
    // settings.
    ClearPlayerFiles();
    RouteOutcome route = RoutePlayer(Setup(), plan).Play();
    // The next plan is worked out before the route is moved into AddRoute.
    const bool more = NextPlan(route, plan);
    AddRoute(++routesPlayed_, std::move(route));
    if (!options_.allRoutes || !more) return;
    // Checked after the route is added, and only when a further plan exists: with a limit of 100,
    // the 100th route is played and routesLeft_ marks that more remained.
    if (routesPlayed_ >= options_.routeLimit) {
      routesLeft_ = true;
      return;
    }
  }
}

void GameTest::AddRoute(int number, RouteOutcome route) {
  // The row is named like "route 3: choices 1 2", with the choice texts met as its detail.
  report_.Add({"routes", "route " + std::to_string(number) + ": " + PlanText(route.taken), ChoicesMet(route), route.errors});
  KeepCaptures(route);
}

void GameTest::KeepCaptures(RouteOutcome& play) {
  for (CheckpointCapture& capture : play.checkpoints) {
    captured_.insert(capture.name);
    // Each capture is moved out of the play; the play's checkpoint list is left with moved-from
    // entries.
    captures_.push_back(std::move(capture));
  }
}

// Each tests/NAME.in, in name order, played by its input as a player plays.
void GameTest::PlayScenarios() {
  std::vector<std::filesystem::path> inputs;
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(options_.testsFolder, code)) {
    if (entry.is_regular_file(code) && entry.path().extension() == ".in") inputs.push_back(entry.path());
  }
  // Every path sits in the same folder, so sorting by path sorts by file name.
  std::sort(inputs.begin(), inputs.end());
  for (const std::filesystem::path& file : inputs) {
    std::string input;
    if (!ReadWholeFile(file.string(), input)) {
      // An unreadable input becomes a failing row, and the other inputs are still played.
      report_.Add({"scenarios", file.filename().string(), "", {"cannot read " + file.string()}});
      continue;
    }
    ClearPlayerFiles();
    // An empty plan: the input file, not a plan, decides what the player does.
    RoutePlayer player(Setup(), {});
    player.UseInput(std::move(input));
    RouteOutcome play = player.Play();
    report_.Add({"scenarios", file.filename().string(), ChoicesMet(play), play.errors});
    KeepCaptures(play);
  }
}

void GameTest::CheckCoverage() {
  const std::vector<ScriptCoverage::Place> unreached = coverage_.Unreached();
  for (const ScriptCoverage::Figure& figure : coverage_.Figures()) {
    std::vector<std::string> failures;
    for (const ScriptCoverage::Place& place : unreached) {
      // Each unreached line of this script becomes one failure, as "NAME:LINE: no route reaches
      // this line".
      if (place.script == figure.script) failures.push_back(place.script + ":" + std::to_string(place.line) + ": no route reaches this line");
    }
    const std::string detail =
        figure.entered ? std::to_string(figure.reached) + " of " + std::to_string(figure.statements) +
                             " statement lines reached, " + Percent(figure.reached, figure.statements)
                       : "no route enters it (a recollection, or a script nothing calls)";
    report_.Add({"coverage", figure.script, detail, failures});
  }
}

// With --update each capture is accepted as golden, otherwise compared; every name taken is kept
// for the check of golden results no play reached.
void GameTest::CheckCheckpoints() {
  const GoldenSet golden(options_.testsFolder);
  std::vector<std::string> taken;
  for (const CheckpointCapture& capture : captures_) {
    taken.push_back(capture.name);
    std::vector<std::string> failures;
    std::string error;
    if (options_.update) {
      if (!golden.Accept(capture, error)) failures.push_back(error);
    } else {
      failures = golden.Compare(capture);
    }
    report_.Add({"checkpoints", capture.name, capture.place + (options_.update ? ", accepted" : ""), failures});
  }
  CheckGoldenWithoutRun(taken);
}

// A golden result no route reached: forgotten by --update, a failure after every route, and
// only noted after the first route alone.
void GameTest::CheckGoldenWithoutRun(const std::vector<std::string>& taken) {
  // Names are read from the folder after the accepts above, so results just written are among them
  // and are skipped as taken.
  const GoldenSet golden(options_.testsFolder);
  for (const std::string& name : golden.Names()) {
    if (std::find(taken.begin(), taken.end(), name) != taken.end()) continue;
    std::string error;
    if (options_.update) {
      report_.Add({"checkpoints", name, "not reached: its golden result was removed",
                   golden.Remove(name, error) ? std::vector<std::string>{} : std::vector<std::string>{error}});
    } else if (options_.allRoutes && !routesLeft_) {
      report_.Add({"checkpoints", name, "", {"no route reaches this checkpoint any more: run with --update to remove its golden result"}});
    } else {
      report_.Add({"checkpoints", name, "not reached by the routes played", {}});
    }
  }
}

bool GameTest::WriteJUnit() const {
  // No JUnit file asked for counts as written.
  if (options_.junitFile.empty()) return true;
  if (WriteFileAtomically(options_.junitFile.string(), report_.JUnitXml(options_.gameFolder.filename().string()))) return true;
  std::fprintf(stderr, "halcyra-tool test: cannot write %s\n", options_.junitFile.c_str());
  return false;
}

int GameTest::Run() {
  std::string error;
  std::error_code code;
  // Kept so the destructor can return here.
  startFolder_ = std::filesystem::current_path(code);
  // ChangeDirectory leaves error empty, so its failure gets the general message.
  if (!MakeWorkCopy(error) || !ChangeDirectory(work_.string())) {
    std::fprintf(stderr, "halcyra-tool test: %s\n", error.empty() ? "cannot enter the copy of the game" : error.c_str());
    return 1;
  }
  ReadCheckpointList();
  ReadScripts();
  PlayRoutes();
  PlayScenarios();
  if (options_.allRoutes) CheckCoverage();
  CheckCheckpoints();
  // The table is printed when asked for, and also whenever any test failed.
  if (options_.printTable || report_.Failures() > 0) {
    std::printf("%s", report_.Table().c_str());
    std::printf("%d route(s) played%s; frames: %s\n", routesPlayed_,
                routesLeft_ ? ", more left past the route limit" : "",
                FrameComparison::ToleranceText().c_str());
  }
  const bool written = WriteJUnit();
  // Success needs both no failing row and the JUnit file written.
  return report_.Failures() == 0 && written ? 0 : 1;
}

}  // namespace halcyra
