// halcyra-tool test on the built demo: every route played headless at the quickest auto-mode
// pace, the game copied first as the tool does. The figure a maker plans CI time by is routes
// per minute of wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "tests/support/TempFolder.h"
#include "tools/halcyra-tool/GameTest.h"

namespace {

void BM_DemoRoutes(benchmark::State& state) {
  const halcyra::testing::TempFolder checkpoints;  // none: the routes alone
  halcyra::GameTestOptions options;
  options.gameFolder = std::filesystem::path(HALCYRA_TOOL_PATH).parent_path() / "game";
  options.testsFolder = checkpoints.Path();
  options.allRoutes = true;
  options.printTable = false;
  int routes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    halcyra::GameTest test(options);
    if (test.Run() != 0) state.SkipWithError("the demo's routes failed");
    routes += test.RoutesPlayed();
  }
  const std::chrono::duration<double, std::ratio<60>> minutes = std::chrono::steady_clock::now() - start;
  state.counters["routes_per_minute"] = routes / minutes.count();
}

BENCHMARK(BM_DemoRoutes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
