// One running game program on a virtual display, seen through xdotool and xwd: its window,
// screenshots, clicks and keys, and its end.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/VirtualDisplay.h"
#include "tests/support/TempFolder.h"

namespace halcyra::testing {

// A screenshot decoded from an XWD file: pixels as 0xRRGGBB, row after row.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Reads a TrueColor ZPixmap XWD file of 24 or 32 bits a pixel; nothing for anything else.
std::optional<Screenshot> DecodeXwd(const std::string& bytes);

class RealGame {
 public:
  // Starts program on the display with the arguments; with errorFile named, its standard error
  // goes there; extra settings ("NAME=VALUE") are added to its environment.
  RealGame(const VirtualDisplay& display, const TempFolder& folder, const std::string& program,
           const std::string& errorFile = "", const std::vector<std::string>& extraEnvironment = {},
           const std::vector<std::string>& arguments = {});
  ~RealGame();
  RealGame(const RealGame&) = delete;
  RealGame& operator=(const RealGame&) = delete;

  // Waits until the program's window is shown; false when it never is.
  bool FindWindow();
  // How many windows of the program are shown now; -1 when xdotool cannot tell.
  int VisibleWindowCount() const;
  // The program's shown windows other than the one FindWindow found: boxes and pickers that
  // open windows of their own.
  std::vector<std::string> OtherWindows() const;
  // A screenshot of the window; nothing when none could be taken.
  std::optional<Screenshot> Shot() const;
  // button: X's numbering (1 left, 2 middle, 3 right).
  bool Click(int x, int y, int button = 1) const;
  // Resizes the window as a window manager would for the player dragging its edge, and moves it
  // to the screen's top-left corner.
  bool Resize(int width, int height) const;
  // Puts the pointer over the window, so that its keyboard input goes there, and types the key
  // (an X key name: Return, Escape, Right, Tab).
  bool PressKey(const std::string& key) const;
  // The same in another window of the program (one of OtherWindows).
  bool PressKeyIn(const std::string& window, const std::string& key) const;
  // Asks the window to close as a window manager does for its title-bar button
  // (WM_DELETE_WINDOW); false when the request could not be sent.
  bool AskToClose() const;
  // Asks the program to stop as the system does; its exit code, or -1 (see WaitForExit).
  int Stop();
  // Waits for the program to end by itself; its exit code, or -1.
  int WaitForEnd();

 private:
  // Lists the program's shown windows; false when xdotool cannot tell.
  bool ListVisibleWindows(std::vector<std::string>& windows) const;

  const VirtualDisplay& display_;
  const TempFolder& folder_;
  pid_t pid_ = -1;
  std::string window_;
};

}  // namespace halcyra::testing
