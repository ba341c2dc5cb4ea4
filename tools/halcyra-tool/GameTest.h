// A game tested as software: its routes played headless from the title through every choice
// (depth-first, each route played again from the start), its checkpoints compared with their
// golden results, the scripts' lines no route reached listed. The game is played from a copy,
// so that the saves and settings of the runs never touch the maker's folder.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/halcyra-tool/CheckpointList.h"
#include "tools/halcyra-tool/RoutePlayer.h"
#include "tools/halcyra-tool/ScriptCoverage.h"
#include "tools/halcyra-tool/TestReport.h"

namespace halcyra {

struct GameTestOptions {
  std::filesystem::path gameFolder;  // absolute
  std::filesystem::path testsFolder; // absolute: checkpoints.txt, golden/, differences/
  bool allRoutes = false;            // every route, else the first alone
  bool update = false;               // accept the checkpoints' results as golden
  bool accelerated = false;
  int routeLimit = 100;
  int frameLimit = 20000;            // per route
  std::filesystem::path junitFile;   // absolute; empty for none
  bool printTable = true;            // the summary table on standard output
};

class GameTest {
 public:
  explicit GameTest(GameTestOptions options);
  ~GameTest();
  GameTest(const GameTest&) = delete;
  GameTest& operator=(const GameTest&) = delete;

  // Plays, compares and reports; the exit status: 0 when every test passed.
  int Run();
  int RoutesPlayed() const { return routesPlayed_; }

 private:
  bool MakeWorkCopy(std::string& error);
  void ClearPlayerFiles() const;
  bool ReadCheckpointList();
  void ReadScripts();
  RouteSetup Setup();
  void PlayRoutes();
  void PlayScenarios();
  static bool NextPlan(const RouteOutcome& route, std::vector<int>& plan);
  void AddRoute(int number, RouteOutcome route);
  void KeepCaptures(RouteOutcome& play);
  void CheckCoverage();
  void CheckCheckpoints();
  void CheckGoldenWithoutRun(const std::vector<std::string>& taken);
  bool WriteJUnit() const;

  GameTestOptions options_;
  std::filesystem::path work_;
  std::filesystem::path startFolder_;
  TestReport report_;
  ScriptCoverage coverage_;
  CheckpointList checkpoints_;
  std::vector<CheckpointCapture> captures_;
  std::set<std::string> captured_;  // the checkpoints some play took already
  int routesPlayed_ = 0;
  bool routesLeft_ = false;
};

}  // namespace halcyra
