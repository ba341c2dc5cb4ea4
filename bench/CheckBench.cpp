// halcyra-tool check on a generated game whose one script is 50 MB: the time of the whole
// check and the most memory the tool held (its peak resident size), for a script of ordinary
// statements and for one of words the game does not know. The check must stay linear in the
// script's size: seconds, and memory a small multiple of the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

constexpr std::size_t kScriptBytes = 50u << 20;

// Lines of a story as a maker writes them (Shift-JIS message text), repeated to the size.
const std::vector<std::string> kStoryLines = {
    "bg1 room", "\x81\x75\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x42\x81\x76", "ret",
    "A=A+1", "[A=3]{", "F10=1", "}", "wait 10", "ret"};
const std::vector<std::string> kUnknownLines = {"frobnicate the widget quickly", "zap 1 2 3"};

std::string Script(const std::vector<std::string>& lines) {
  std::string script = "N\r\n";
  script.reserve(kScriptBytes + 64);
  for (std::size_t i = 0; script.size() < kScriptBytes; ++i) {
    script += lines[i % lines.size()];
    script += "\r\n";
  }
  return script + "title\r\n";
}

// Runs halcyra-tool check on folder; false when it could not be started. maxResidentKb: the
// tool's peak resident size.
bool RunCheck(const std::string& folder, long& maxResidentKb) {
  std::vector<std::string> words = {HALCYRA_TOOL_PATH, "check", folder};
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const bool started =
      posix_spawn(&child, HALCYRA_TOOL_PATH, &actions, nullptr, arguments.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) != child) return false;
  maxResidentKb = usage.ru_maxrss;
  return true;
}

void CheckScript(benchmark::State& state, const std::vector<std::string>& lines) {
  const halcyra::testing::TempFolder folder;
  folder.Write("game/scr/open.scr", Script(lines));
  folder.Write("game/cg/room.bmp", "BM");
  long maxResidentKb = 0;
  for (auto _ : state) {
    if (!RunCheck(folder.File("game"), maxResidentKb)) state.SkipWithError("cannot run the tool");
  }
  state.counters["script_MB"] = static_cast<double>(kScriptBytes >> 20);
  state.counters["peak_MB"] = static_cast<double>(maxResidentKb) / 1024.0;
}

void BM_CheckFiftyMegabyteStory(benchmark::State& state) { CheckScript(state, kStoryLines); }
void BM_CheckFiftyMegabytesOfUnknownWords(benchmark::State& state) {
  CheckScript(state, kUnknownLines);
}

BENCHMARK(BM_CheckFiftyMegabyteStory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_CheckFiftyMegabytesOfUnknownWords)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
