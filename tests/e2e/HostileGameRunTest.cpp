// The demo game with hostile files beside it, run by `halcyra-tool run` with its address space
// limited to about 2 GB: ten thumbnails of a kilobyte that declare 16384 x 16384 pixels, a PSD of
// a hundred full-canvas layers as a picture of the load screen, and saves whose script lies
// outside the game folder. The run opens the load screen, which reads every one of them; it must
// end by itself at its frame limit, not by a signal or an allocation failure.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "script/GameState.h"
#include "system/SaveData.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/DemoRun.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
namespace {

constexpr rlim_t kAddressSpaceBytes = 2000000ull * 1024;  // ulimit -v 2000000
constexpr int kFrames = 400;

std::string AsText(const testing::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A kilobyte of RLE8 runs in a bitmap that declares 16384 x 16384 pixels.
std::string HugeThumbnail() {
  testing::Bytes runs;
  for (int run = 0; run < 500; ++run) runs.insert(runs.end(), {255, 1});
  return AsText(testing::MakeBmp(16384, 16384, 8, 1, {0, 0xFFFFFF}, runs));
}

// A hundred layers of one pixel each on a 1158 x 1158 canvas: 100 kB asking for 536 MB.
std::string ManyLayerPsd() {
  testing::PsdDocument document;
  document.channels = 4;
  document.width = 1158;
  document.height = 1158;
  document.layerSection = true;
  document.storedLayerCount = -100;
  for (int i = 0; i < 100; ++i) {
    document.layers.push_back({0, 0, 1, 1,
                               {{0, testing::RawBlock({1})},
                                {1, testing::RawBlock({2})},
                                {2, testing::RawBlock({3})},
                                {-1, testing::RawBlock({255})}}});
  }
  document.merged = testing::RawBlock(testing::Bytes(4, 0));
  return AsText(testing::MakePsd(document));
}

std::string SaveNaming(const std::string& script) {
  const std::unique_ptr<GameState> record = MakeClearedRecord();
  record->SetScriptName(script);
  record->checksum = record->ComputeChecksum();
  return std::string(reinterpret_cast<const char*>(record.get()), sizeof(GameState));
}

// Runs halcyra-tool with the arguments in a child whose address space is limited; its output
// goes to the folder's "stdout.txt" and "stderr.txt". The wait status.
int RunToolWithAddressLimit(const testing::TempFolder& folder, std::vector<std::string> arguments) {
  const std::string out = folder.File("stdout.txt");
  const std::string err = folder.File("stderr.txt");
  arguments.insert(arguments.begin(), HALCYRA_TOOL_PATH);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{kAddressSpaceBytes, kAddressSpaceBytes};
    const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (setrlimit(RLIMIT_AS, &limit) != 0 || outFile < 0 || errFile < 0 ||
        dup2(outFile, STDOUT_FILENO) < 0 || dup2(errFile, STDERR_FILENO) < 0 || chdir("/") != 0) {
      _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(HostileGameRunTest, TheDemoWithHostileFilesRunsToItsFrameLimitInTwoGigabytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
  testing::TempFolder run;
  testing::TempFolder outside;
  outside.Write("evil.scr", "E=1\r\n");
  const std::string game = run.File("game");
  std::filesystem::create_directories(game);
  testing::CopyDemoGame(game);
  const std::string thumbnail = HugeThumbnail();
  for (int slot = 1; slot <= 10; ++slot) {
    char name[16];
    std::snprintf(name, sizeof name, "Save%03d", slot);
    run.Write("game/" + std::string(name) + "s.bmp", thumbnail);
    run.Write("game/" + std::string(name) + ".dat", SaveNaming("..\\..\\" + outside.Path().filename().string() + "\\evil"));
  }
  run.Write("game/cg/_MLLoadSel.psd", ManyLayerPsd());
  // The title's load entry.
  run.Write("input.txt", "wait click 600 335\n");

  const int status = RunToolWithAddressLimit(
      run, {"run", game, "--frames", std::to_string(kFrames), "--input", run.File("input.txt")});
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << "\n" << run.Read("stderr.txt");
  EXPECT_EQ(WEXITSTATUS(status), 0) << run.Read("stderr.txt");
  int presented = 0;
  EXPECT_EQ(std::sscanf(run.Read("stdout.txt").c_str(), "presented %d frames", &presented), 1);
  EXPECT_GE(presented, kFrames) << run.Read("stderr.txt");
  EXPECT_NE(run.Read("stderr.txt").find("_MLLoadSel.psd"), std::string::npos) << run.Read("stderr.txt");
}

}  // namespace
}  // namespace halcyra
