#include "tests/e2e/RealGame.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace halcyra::testing {
namespace {

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The lowest set bit's place, to bring a colour mask's channel down to bits 0..7.
int MaskShift(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Sends window the close request a window manager sends for its title-bar button, on the
// display the environment names.
bool SendDeleteWindow(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XSync(display, False);
  XCloseDisplay(display);
  return sent;
}

}  // namespace

// The header is big-endian 32-bit fields; pixels follow the colour table in the byte order the
// header names.
std::optional<Screenshot> DecodeXwd(const std::string& bytes) {
  enum Field {
    kHeaderSize,
    kVersion,
    kFormat,
    kDepth,
    kWidth,
    kHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColorCount,
    kFieldCount
  };
  constexpr std::uint32_t kZPixmap = 2;
  constexpr std::size_t kColorEntrySize = 12;
  if (bytes.size() < kFieldCount * 4) return std::nullopt;
  std::uint32_t field[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i)
    field[i] = BigEndian32(bytes, static_cast<std::size_t>(i) * 4);
  const std::uint32_t bytesPerPixel = field[kBitsPerPixel] / 8;
  if (field[kVersion] != 7 || field[kFormat] != kZPixmap ||
      (bytesPerPixel != 3 && bytesPerPixel != 4) || field[kWidth] > 10000 ||
      field[kHeight] > 10000 || field[kBytesPerLine] < field[kWidth] * bytesPerPixel) {
    return std::nullopt;
  }
  const std::size_t start = field[kHeaderSize] + field[kColorCount] * kColorEntrySize;
  if (bytes.size() < start + std::size_t{field[kBytesPerLine]} * field[kHeight])
    return std::nullopt;
  Screenshot shot;
  shot.width = static_cast<int>(field[kWidth]);
  shot.height = static_cast<int>(field[kHeight]);
  shot.pixels.reserve(std::size_t{field[kWidth]} * field[kHeight]);
  const bool mostSignificantFirst = field[kByteOrder] == 1;
  const std::uint32_t masks[3] = {field[kRedMask], field[kGreenMask], field[kBlueMask]};
  for (std::uint32_t y = 0; y < field[kHeight]; ++y) {
    for (std::uint32_t x = 0; x < field[kWidth]; ++x) {
      const std::size_t at = start + std::size_t{y} * field[kBytesPerLine] + x * bytesPerPixel;
      std::uint32_t value = 0;
      for (std::uint32_t i = 0; i < bytesPerPixel; ++i) {
        const std::uint32_t byte = static_cast<unsigned char>(bytes[at + i]);
        value = mostSignificantFirst ? value << 8 | byte : value | byte << (8 * i);
      }
      std::uint32_t rgb = 0;
      for (const std::uint32_t mask : masks)
        rgb = rgb << 8 | ((value & mask) >> MaskShift(mask) & 0xFF);
      shot.pixels.push_back(rgb);
    }
  }
  return shot;
}

RealGame::RealGame(const VirtualDisplay& display, const TempFolder& folder,
                   const std::string& program, const std::string& errorFile,
                   const std::vector<std::string>& extraEnvironment,
                   const std::vector<std::string>& arguments)
    : display_(display), folder_(folder) {
  // XDG_RUNTIME_DIR of its own keeps the instance lock apart from a game the developer runs;
  // XDG_CONFIG_HOME of its own keeps the key file the game writes for the updater in the test.
  // XDG_STATE_HOME of its own keeps the game's log in the test.
  // The window system's drivers keep memory the sanitizer build cannot trace back to a
  // library; leaks are checked in the headless tests instead.
  std::vector<std::string> environment = display.Environment();
  environment.insert(environment.end(), {"XDG_RUNTIME_DIR=" + folder.Path().string(),
                                         "XDG_CONFIG_HOME=" + folder.File("config"),
                                         "XDG_STATE_HOME=" + folder.File("state"),
                                         "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<std::string> commandLine = {program};
  commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
  pid_ = StartProgram(commandLine, environment, errorFile);
}

RealGame::~RealGame() {
  if (pid_ > 0) Stop();
}

bool RealGame::FindWindow() {
  const std::string found = folder_.File("window.txt");
  if (!display_.Run("timeout 60 xdotool search --sync --onlyvisible --pid " +
                    std::to_string(pid_) + " >'" + found + "' 2>/dev/null")) {
    return false;
  }
  std::istringstream(folder_.Read("window.txt")) >> window_;
  return !window_.empty();
}

bool RealGame::ListVisibleWindows(std::vector<std::string>& windows) const {
  const std::string found = folder_.File("windows.txt");
  // xdotool exits with 1 when it finds nothing, which is a list too.
  display_.Run("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " >'" + found +
               "' 2>/dev/null");
  if (!folder_.Exists("windows.txt")) return false;
  std::istringstream lines(folder_.Read("windows.txt"));
  windows.clear();
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) windows.push_back(line);
  }
  return true;
}

int RealGame::VisibleWindowCount() const {
  std::vector<std::string> windows;
  return ListVisibleWindows(windows) ? static_cast<int>(windows.size()) : -1;
}

std::vector<std::string> RealGame::OtherWindows() const {
  std::vector<std::string> windows;
  ListVisibleWindows(windows);
  std::erase(windows, window_);
  return windows;
}

std::optional<Screenshot> RealGame::Shot() const {
  const std::string file = folder_.File("shot.xwd");
  if (!display_.Run("xwd -silent -id " + window_ + " -out '" + file + "'")) return std::nullopt;
  return DecodeXwd(folder_.Read("shot.xwd"));
}

bool RealGame::Click(int x, int y, int button) const {
  return display_.Run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
                      std::to_string(y) + " click " + std::to_string(button));
}

bool RealGame::Resize(int width, int height) const {
  // Moved to the screen's corner, so that screenshots see all of it.
  return display_.Run("xdotool windowsize " + window_ + " " + std::to_string(width) + " " +
                      std::to_string(height) + " windowmove " + window_ + " 0 0");
}

bool RealGame::PressKey(const std::string& key) const { return PressKeyIn(window_, key); }

bool RealGame::PressKeyIn(const std::string& window, const std::string& key) const {
  return display_.Run("xdotool mousemove --window " + window + " 10 10 key " + key);
}

bool RealGame::AskToClose() const {
  // Xlib in a child process of its own: the client library keeps memory the sanitizer build
  // cannot trace, and the display settings are the child's environment only.
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // putenv keeps the strings themselves, so they must outlive the request.
    std::vector<std::string> environment = display_.Environment();
    for (std::string& setting : environment) putenv(setting.data());
    _exit(SendDeleteWindow(std::stoul(window_)) ? 0 : 1);
  }
  return WaitForExit(pid) == 0;
}

int RealGame::Stop() {
  kill(pid_, SIGTERM);
  return WaitForEnd();
}

int RealGame::WaitForEnd() {
  const int code = WaitForExit(pid_);
  pid_ = -1;
  return code;
}

}  // namespace halcyra::testing
