// The demo game played headless as a player plays it: its three archives and its MIDI piece in a
// folder of their own, run by the software program with scripted input until a number of frames
// were presented, every frame seen by the test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/HeadlessPlatform.h"
#include "script/GameState.h"
#include "tests/support/TempFolder.h"

namespace halcyra {
struct Engine;
}

namespace halcyra::testing {

// Copies the built demo's archives and MIDI piece into the folder to.
void CopyDemoGame(const std::filesystem::path& to);

struct DemoRun {
  // Copies the built demo into the folder; a test may add loose files before playing.
  DemoRun();

  // Plays input until frameLimit frames; can be called again on the same folder (a second
  // start of the game after a quit).
  void Play(const std::string& input, int frameLimit);

  TempFolder game;
  HeadlessOptions options;
  // The command line after the program's name ("OpenDebugMode" for debug mode).
  std::vector<std::string> arguments;
  // Sees the engine at every presented frame.
  std::function<void(const Engine&)> watch;
  // Sees every presented frame's pixels (0xAARRGGBB, rows top to bottom).
  std::function<void(const std::uint32_t* pixels, int width, int height)> watchPixels;
  // Sees the virtual clock (ms) at every presented frame.
  std::function<void(std::uint32_t ticks)> watchClock;
  // Draws with the accelerated renderer (SDL's software renderer off screen) instead of the
  // software compositor.
  bool accelerated = false;
  // The scenario state when the last run ended.
  std::unique_ptr<GameState> finalState;
  std::vector<PopupMenuRecord> menus;
  std::vector<MessageBoxRecord> boxes;
  std::vector<DialogRecord> dialogs;
  // The game folder cannot be written during the run (when the file system allows to stop it).
  bool readOnly = false;
  // The run keeps the game's log, as the game program does (in the state folder the test sets).
  bool keepLog = false;
  bool readOnlyHeld = false;
};

}  // namespace halcyra::testing
