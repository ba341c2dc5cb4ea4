#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/window/HeadlessPlatform.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptHost.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace halcyra;

class QuietHost : public ScriptHost {
 public:
  void ProcessMessages() override {}
  bool IsClosing() const override { return false; }
  bool IsRunningActive() const override { return true; }
  int MouseX() const override { return 0; }
  int MouseY() const override { return 0; }
  bool TitleRequested() const override { return false; }
  bool IsCtrlDown() const override { return false; }
  void SetTextSize(int) override {}
};

// 500 rounds of assignments with flags and variables, and conditions whose blocks are entered
// or skipped. The text ends with the last statement, so that reading stops right after it.
std::string LongScript() {
  std::string script = "N";
  for (int i = 0; i < 500; ++i) {
    script += "\r\nA+=1\r\nF10=A%200\r\nB=A*3-F10\r\n[F10>100&A!7]{\r\nC+=1\r\n}"
              "\r\n[B<0]{\r\nD=1\r\n}";
  }
  return script;
}

// Every pass runs the script to its end and counts the statements it ran: the idle ticks at the
// end of the text are no statements. The script lies in a folder of this run's own, so that two
// runs at once do not share it.
void BM_SimpleStatements(benchmark::State& state) {
  const halcyra::testing::TempFolder folder;
  const std::string file = folder.File("statements.scr");
  folder.Write("statements.scr", LongScript());
  HeadlessPlatform platform;
  QuietHost host;
  Engine engine;
  CScript script(platform, host, engine);
  std::int64_t statements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    script.LoadScript(file, true);
    state.ResumeTiming();
    while (!script.Reader().AtEnd()) {
      script.Tick();
      ++statements;
    }
  }
  state.SetItemsProcessed(statements);
}
BENCHMARK(BM_SimpleStatements);

}  // namespace
