/*
 * Plays the demo, copied into a temporary folder, through the real main window on a headless
 * platform. Play sets up the platform and window from the fields and hands each presented frame to
 * the watchers that are set. When the run ends, it keeps the final scenario state and the menus,
 * boxes and dialogs the platform recorded.
 */
#include "tests/support/DemoRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/TMainForm.h"
#include "script/Engine.h"
#include "tests/support/ReadOnlyFolder.h"

namespace halcyra::testing {
namespace {

// The demo's files sit in a "game" folder beside the built program.
const std::filesystem::path kGame = std::filesystem::path(HALCYRA_GAME_PATH).parent_path() / "game";

}  // namespace

void CopyDemoGame(const std::filesystem::path& to) {
  for (const char* file : {"scr.dat", "cg.dat", "wav.dat", "nocturne.mid"}) {
    std::filesystem::copy_file(kGame / file, to / file);
  }
}

DemoRun::DemoRun() { CopyDemoGame(game.Path()); }

void DemoRun::Play(const std::string& input, int frameLimit) {
  // The lock lives until Play returns, so the folder stays unwritable for the whole run and its
  // mode is restored afterwards.
  std::optional<ReadOnlyFolder> locked;
  if (readOnly) {
    locked.emplace(game.Path());
    readOnlyHeld = locked->Holds();
    // When the folder cannot be made read-only, nothing is played; readOnlyHeld lets the test
    // notice and skip.
    if (!readOnlyHeld) return;
  }
  // Start-up changes the working folder, so it is put back once the window is gone.
  const std::filesystem::path startFolder = std::filesystem::current_path();
  options.frameLimit = frameLimit;
  options.accelerated = accelerated;
  HeadlessPlatform platform(options);
  std::string error;
  ASSERT_TRUE(platform.LoadInputScript(input, error)) << error;
  MainFormOptions form;
  form.forceSoftware = !accelerated;
  form.executablePath = game.File("halcyra-gdi");
  form.arguments = arguments;
  form.keepLog = keepLog;
  {
    TMainForm mainForm(platform, form);
    platform.SetFrameObserver([&](int, const std::uint32_t* pixels, int width, int height) {
      if (watch) watch(mainForm.GetEngine());
      if (watchPixels) watchPixels(pixels, width, height);
      if (watchClock) watchClock(platform.Ticks());
    });
    EXPECT_TRUE(mainForm.Run());
    // The state is copied while the window still exists, because the window goes out of scope at
    // the end of this block.
    finalState = std::make_unique<GameState>(*mainForm.GetEngine().state);
  }
  std::filesystem::current_path(startFolder);
  menus = platform.PopupMenus();
  boxes = platform.MessageBoxes();
  dialogs = platform.Dialogs();
}

}  // namespace halcyra::testing
