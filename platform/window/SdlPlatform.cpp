#include "platform/window/SdlPlatform.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dialogs/ImGuiMessageBox.h"
#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShownText.h"
#include "platform/window/CursorFile.h"
#include "platform/window/LibraryMessages.h"
#include "platform/window/TerminationSignals.h"

namespace halcyra {
namespace {

constexpr std::uint32_t kModalFrame = 16;  // ms between the frames of an open menu or box
// ms between two looks for a termination signal while waiting for an event
constexpr std::uint32_t kSignalLookInterval = 250;
// A box's own window opens at this size, is laid out in it, then takes the box's size.
constexpr int kOwnBoxWindowWidth = 800;
constexpr int kOwnBoxWindowHeight = 600;

int KeyFromSdl(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return kKeyA + static_cast<int>(code - SDLK_a);
  if (code >= SDLK_F1 && code <= SDLK_F12) return kKeyF1 + static_cast<int>(code - SDLK_F1);
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyEnter;
    case SDLK_SPACE: return kKeySpace;
    case SDLK_TAB: return kKeyTab;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return kKeyCtrl;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return kKeyShift;
    case SDLK_LALT:
    case SDLK_RALT: return kKeyAlt;
    default: return kKeyNone;
  }
}

// SDL hands the path of a dropped file (or a dropped text) to the receiver, who frees it. Frees
// it for such an event; false for any other.
bool FreeDroppedText(const SDL_Event& event) {
  if (event.type != SDL_DROPFILE && event.type != SDL_DROPTEXT) return false;
  SDL_free(event.drop.file);
  return true;
}

bool ButtonFromSdl(std::uint8_t sdlButton, MouseButton& button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = MouseButton::kLeft; return true;
    case SDL_BUTTON_RIGHT: button = MouseButton::kRight; return true;
    case SDL_BUTTON_MIDDLE: button = MouseButton::kMiddle; return true;
    default: return false;
  }
}

DisplayMode ModeFromSdl(const SDL_DisplayMode& mode) {
  return DisplayMode{mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format)),
                     mode.refresh_rate, mode.format};
}

// Graphics hardware shows itself as device nodes (the kernel's render and card nodes, or the
// NVIDIA driver's). Without any, every OpenGL driver rasterizes in software, and asking it would
// load it for nothing.
bool HasGraphicsDevice() {
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error) ||
         std::filesystem::exists("/dev/nvidiactl", error);
}

// An OpenGL renderer whose driver names itself as one of Mesa's software rasterizers, or a
// renderer SDL itself marks as software.
bool RasterizesInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The renderer's context is current after its creation, so the driver can be asked its name.
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(GL_RENDERER));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

}  // namespace

SdlPlatform::SdlPlatform(WindowRenderer choice) : rendererChoice_(choice) {
  LibraryMessages::RouteToLog();
  // Closing the window must ask the player first, so SDL may not turn it into a quit event.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  videoReady_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!videoReady_) std::fprintf(stderr, "halcyra: no display: %s\n", SDL_GetError());
  // Without gamepad support the game is played with the mouse and keyboard as before.
  if (videoReady_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) gamepads_.OpenAttached();
}

SdlPlatform::~SdlPlatform() {
  // The sound device's thread must stop before SDL goes away.
  audio_.Close();
  CloseWindow();
  gamepads_.CloseAll();
  if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
  if (videoReady_) SDL_Quit();
}

bool SdlPlatform::OpenWindow(int clientWidth, int clientHeight) {
  if (!videoReady_) return false;
  if (windowedWidth_ <= 0) windowedWidth_ = clientWidth;
  if (windowedHeight_ <= 0) windowedHeight_ = clientHeight;
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedWidth_,
                             windowedHeight_,
                             SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return false;
  renderer_ = CreateWindowRenderer();
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, clientWidth, clientHeight);
    // The frame is final: its alpha bytes must not blend it with what lies behind.
    if (texture_ != nullptr) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    if (texture_ != nullptr) ClearTexture(clientHeight);
  }
  if (texture_ == nullptr) {
    CloseWindow();
    return false;
  }
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  SDL_SetWindowMinimumSize(window_, clientWidth / 4, clientHeight / 4);
  ApplyTextureSmoothing();
  ApplyViewport();
  return true;
}

void SdlPlatform::ApplyViewport() {
  if (window_ == nullptr || renderer_ == nullptr) return;
  int windowWidth = 0;
  int windowHeight = 0;
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (SDL_GetRendererOutputSize(renderer_, &drawableWidth, &drawableHeight) != 0) return;
  viewport_ = GameViewport::Fit(windowWidth, windowHeight, drawableWidth, drawableHeight,
                                clientWidth_, clientHeight_, wholeNumberScaling_);
  // The renderer scales a viewport given in game pixels, so every drawing in game pixels (the
  // frame, the accelerated scene, the overlays) lands on the picture between the bars.
  SDL_RenderSetScale(renderer_, viewport_.Scale(), viewport_.Scale());
  const SDL_Rect picture{viewport_.OffsetX(), viewport_.OffsetY(), clientWidth_, clientHeight_};
  SDL_RenderSetViewport(renderer_, &picture);
}

// Smooth scaling filters the picture; whole numbers keep its pixels sharp.
void SdlPlatform::ApplyTextureSmoothing() {
  const SDL_ScaleMode mode = wholeNumberScaling_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  if (texture_ != nullptr) SDL_SetTextureScaleMode(texture_, mode);
  if (accelerated_ != nullptr) accelerated_->SetFrameSmoothing(!wholeNumberScaling_);
}

void SdlPlatform::SetScaling(bool wholeNumbers) {
  wholeNumberScaling_ = wholeNumbers;
  ApplyTextureSmoothing();
  ApplyViewport();
}

void SdlPlatform::SetWindowSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  windowedWidth_ = width;
  windowedHeight_ = height;
  if (window_ == nullptr || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;
  SDL_SetWindowSize(window_, width, height);
  CentreWindow();
  ApplyViewport();
}

bool SdlPlatform::WindowSize(int& width, int& height) const {
  if (window_ == nullptr) return false;
  width = windowedWidth_;
  height = windowedHeight_;
  return true;
}

bool SdlPlatform::FollowWindowSize(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
    return false;
  }
  // Full screen takes the screen's size; the window keeps its own for the way back.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
    windowedWidth_ = event.window.data1;
    windowedHeight_ = event.window.data2;
  }
  ApplyViewport();
  return true;
}

SDL_Renderer* SdlPlatform::CreateWindowRenderer() {
  if (rendererChoice_ == WindowRenderer::kBestOffered && HasGraphicsDevice()) {
    SDL_Renderer* best = SDL_CreateRenderer(window_, -1, 0);
    if (best != nullptr && !RasterizesInSoftware(best)) return best;
    if (best != nullptr) SDL_DestroyRenderer(best);
  }
  // Without this SDL would back the window's surface with a texture of the graphics driver.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
}

// Black until the first frame: a box raised before it shows over a black screen.
void SdlPlatform::ClearTexture(int height) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  std::memset(pixels, 0, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
  SDL_UnlockTexture(texture_);
}

void SdlPlatform::SetCaption(std::string_view shiftJisCaption) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, ShownText::Line(shiftJisCaption).c_str());
}

// This SDL reads the window class from the environment when it makes the window, newer ones
// from hints of the same names.
void SdlPlatform::SetApplicationName(std::string_view shiftJisName) {
  const std::string name = ShiftJisToUtf8(shiftJisName);
  SDL_SetHint(SDL_HINT_APP_NAME, name.c_str());
  for (const char* variable : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
    setenv(variable, name.c_str(), 1);
  }
}

void SdlPlatform::CentreWindow() {
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlPlatform::SetFullScreen(bool fullScreen, const DisplayMode* mode) {
  if (window_ == nullptr) return;
  if (!fullScreen) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    CentreWindow();
    ApplyViewport();
    return;
  }
  if (mode == nullptr) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    ApplyViewport();
    return;
  }
  SDL_DisplayMode wanted{};
  wanted.w = mode->width;
  wanted.h = mode->height;
  wanted.refresh_rate = mode->refreshRate;
  wanted.format = mode->flags;
  SDL_SetWindowDisplayMode(window_, &wanted);
  SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
  ApplyViewport();
}

void SdlPlatform::BringToFront() {
  if (window_ != nullptr) SDL_RaiseWindow(window_);
}

void SdlPlatform::CloseWindow() {
  popupMenu_.reset();
  imgui_.reset();
  accelerated_.reset();
  acceleratedChecked_ = false;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

DisplayMode SdlPlatform::DesktopMode() const {
  SDL_DisplayMode mode{};
  if (!videoReady_ || SDL_GetDesktopDisplayMode(0, &mode) != 0) return DisplayMode{};
  return ModeFromSdl(mode);
}

std::vector<DisplayMode> SdlPlatform::DisplayModes() const {
  std::vector<DisplayMode> modes;
  if (!videoReady_) return modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(ModeFromSdl(mode));
  }
  return modes;
}

void SdlPlatform::Dispatch(const SDL_Event& event, PlatformEvents& sink) {
  if (gamepads_.Handle(event, sink, pointerX_, pointerY_)) return;
  switch (event.type) {
    case SDL_QUIT:
      // With the signals handled by the game, only the session's quit arrives here.
      quitRequested_ = true;
      RequestTermination();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: sink.OnCloseRequest(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: active_ = true; sink.OnActivate(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: active_ = false; sink.OnActivate(false); break;
        case SDL_WINDOWEVENT_EXPOSED: sink.OnPaint(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          FollowWindowSize(event);
          sink.OnPaint();
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int key = KeyFromSdl(event.key.keysym.sym);
      if (key == kKeyNone) break;
      const std::uint16_t mod = event.key.keysym.mod;
      sink.OnKey(key, event.type == SDL_KEYDOWN, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0);
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      sink.OnRenderReset();
      break;
    case SDL_MOUSEMOTION: {
      int x = 0;
      int y = 0;
      viewport_.ToGame(event.motion.x, event.motion.y, x, y);
      pointerX_ = x;
      pointerY_ = y;
      sink.OnMouseMove(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton button{};
      int x = 0;
      int y = 0;
      viewport_.ToGame(event.button.x, event.button.y, x, y);
      if (ButtonFromSdl(event.button.button, button)) {
        sink.OnMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, x, y);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.y != 0) {
        const bool flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
        sink.OnWheel((event.wheel.y > 0) != flipped);
      }
      break;
    case SDL_DROPFILE:
      if (event.drop.file != nullptr) sink.OnFileDrop(event.drop.file);
      FreeDroppedText(event);
      break;
    case SDL_DROPTEXT:
      FreeDroppedText(event);  // text dropped on the window means nothing to the game
      break;
    default:
      break;
  }
}

void SdlPlatform::PumpEvents(PlatformEvents& sink) {
  if (!videoReady_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Dispatch(event, sink);
}

std::uint32_t SdlPlatform::Ticks() const { return SDL_GetTicks(); }

void SdlPlatform::Sleep(std::uint32_t milliseconds) { SDL_Delay(milliseconds); }

// A termination signal wakes no event wait: it is looked for between slices of the wait.
void SdlPlatform::WaitForEvent(std::uint32_t milliseconds) {
  const std::uint32_t start = SDL_GetTicks();
  for (;;) {
    const std::uint32_t waited = SDL_GetTicks() - start;
    if (waited >= milliseconds || TerminationRequested()) return;
    const std::uint32_t slice = std::min(milliseconds - waited, kSignalLookInterval);
    if (!videoReady_) {
      SDL_Delay(slice);
    } else if (SDL_WaitEventTimeout(nullptr, static_cast<int>(slice)) != 0) {
      return;  // with no event to fill in, the event found stays queued for PumpEvents
    }
  }
}

MessageBoxResult SdlPlatform::ShowMessageBox(const MessageBoxRequest& request) {
  MessageBoxDialog::WriteToConsole(request);
  MessageBoxDialog dialog(request);
  speech_.SayMessageBox(dialog);
  const bool shown = renderer_ != nullptr ? RunBoxOverGame(dialog) : RunBoxInOwnWindow(dialog);
  if (!shown || !dialog.Answer()) {
    // Nobody could be asked: the terminal says which answer the game goes on with.
    const MessageBoxResult answer = MessageBoxDialog::DefaultAnswer(request);
    std::fprintf(stderr, "halcyra: the box could not be shown; taken its default button \"%s\"\n",
                 MessageBoxDialog::LabelOf(answer).c_str());
    return answer;
  }
  return *dialog.Answer();
}

ImGuiLayer* SdlPlatform::WindowImGui() {
  if (renderer_ == nullptr) return nullptr;
  if (imgui_ == nullptr) {
    imgui_ = std::make_unique<ImGuiLayer>(window_, renderer_);
    imgui_->SetGameViewport(&viewport_);
  }
  return imgui_->IsUsable() ? imgui_.get() : nullptr;
}

// Input goes to the box (a gamepad's as keys); the game window's own events wait for the game.
// A quit request answers the box as Escape does; closing the box's own window does too.
void SdlPlatform::PumpBoxEvents(MessageBoxDialog& dialog, std::vector<SDL_Event>& deferred,
                                bool ownWindow) {
  SDL_Event polled;
  while (SDL_PollEvent(&polled) != 0) {
    if (FreeDroppedText(polled)) continue;  // nor into a box
    SDL_Event event;
    if (!gamepads_.ForMenus(polled, event)) continue;
    if (event.type == SDL_QUIT) {
      quitRequested_ = true;
      RequestTermination();
      dialog.Cancel();
    } else if (event.type == SDL_WINDOWEVENT && ownWindow) {
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) dialog.Cancel();
    } else if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
               event.type == SDL_RENDER_DEVICE_RESET) {
      FollowWindowSize(event);  // the overlay is drawn over the picture where it lies now
      deferred.push_back(event);
    } else {
      Dispatch(event, dialog);
    }
  }
  // A termination signal answers the box too, so that the game can end as it asks.
  if (TerminationRequested()) dialog.Cancel();
}

// The last frame shown stays under the box.
bool SdlPlatform::RunBoxOverGame(MessageBoxDialog& dialog) {
  ImGuiLayer* layer = WindowImGui();
  if (layer == nullptr) return false;
  ImGuiMessageBox box(*layer);
  if (!box.Prepare(dialog)) return false;
  std::vector<SDL_Event> deferred;
  while (true) {
    PumpBoxEvents(dialog, deferred, false);
    if (dialog.Answer()) break;
    box.BuildFrame(dialog, clientWidth_, clientHeight_);
    DrawLastFrame();
    box.Draw();
    FrameCoveredInWindow();
    SDL_RenderPresent(renderer_);
    SDL_Delay(kModalFrame);
  }
  for (SDL_Event& event : deferred) SDL_PushEvent(&event);
  return true;
}

// Before the game window exists (an early start-up error) the box gets a window of its own,
// titled with its caption and just as large as the box.
bool SdlPlatform::RunBoxInOwnWindow(MessageBoxDialog& dialog) {
  if (!videoReady_) return false;
  SDL_Window* window = SDL_CreateWindow(dialog.CaptionUtf8().c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kOwnBoxWindowWidth,
                                        kOwnBoxWindowHeight, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return false;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  const bool shown = renderer != nullptr && RunBoxInWindow(dialog, window, renderer);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  return shown;
}

// The box's ImGui lives only in here, so it is gone before the renderer it drew with.
bool SdlPlatform::RunBoxInWindow(MessageBoxDialog& dialog, SDL_Window* window,
                                 SDL_Renderer* renderer) {
  ImGuiLayer layer(nullptr, renderer, ImGuiLayer::Glyphs::kOnDemand);
  ImGuiMessageBox box(layer);
  if (!layer.IsUsable() || !box.Prepare(dialog)) return false;
  box.BuildFrame(dialog, kOwnBoxWindowWidth, kOwnBoxWindowHeight);
  const int width = box.Width();
  const int height = box.Height();
  SDL_SetWindowSize(window, width, height);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  std::vector<SDL_Event> nothingDeferred;
  while (true) {
    PumpBoxEvents(dialog, nothingDeferred, true);
    if (dialog.Answer()) return true;
    box.BuildFrame(dialog, width, height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    box.Draw();
    SDL_RenderPresent(renderer);
    SDL_Delay(kModalFrame);
  }
}

bool SdlPlatform::SetClipboardText(std::string_view shiftJisText) {
  if (!videoReady_) return false;
  return SDL_SetClipboardText(ShiftJisToUtf8(shiftJisText).c_str()) == 0;
}

bool SdlPlatform::SetCursorFile(const std::string& hostPath, std::string& error) {
  if (!videoReady_) return hostPath.empty();
  SDL_Cursor* made = nullptr;
  CursorImage image;
  std::string bytes;
  if (!hostPath.empty()) {
    if (!ReadWholeFile(hostPath, bytes)) {
      error = "the file cannot be read";
    } else if (ReadCursorFile(bytes, image, error)) {
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
          image.pixels.data(), image.width, image.height, 32,
          image.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
      if (surface != nullptr) made = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
      if (surface != nullptr) SDL_FreeSurface(surface);
      if (made == nullptr) error = SDL_GetError();
    }
  }
  SDL_SetCursor(made != nullptr ? made : SDL_GetDefaultCursor());
  if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
  cursor_ = made;
  return hostPath.empty() || made != nullptr;
}

void SdlPlatform::PresentFrame(const std::uint32_t* pixels, int width, int height, int pitch) {
  if (texture_ == nullptr || width != clientWidth_ || height != clientHeight_) return;
  SDL_UpdateTexture(texture_, nullptr, pixels, pitch * static_cast<int>(sizeof(std::uint32_t)));
  ShowSoftwareFrame();
}

void SdlPlatform::PresentFrameArea(const std::uint32_t* pixels, int width, int height, int pitch,
                                   std::span<const ScreenRect> changed) {
  if (texture_ == nullptr || width != clientWidth_ || height != clientHeight_) return;
  // The window still shows the accelerated renderer's last frame: it needs the whole picture.
  if (acceleratedFrameShown_) return PresentFrame(pixels, width, height, pitch);
  if (changed.empty()) {
    if (!windowHoldsFrame_) ShowSoftwareFrame();
    return;
  }
  const int pitchBytes = pitch * static_cast<int>(sizeof(std::uint32_t));
  for (const ScreenRect& rect : changed) {
    const SDL_Rect area{rect.left, rect.top, rect.width, rect.height};
    SDL_UpdateTexture(texture_, &area,
                      pixels + static_cast<std::ptrdiff_t>(rect.top) * pitch + rect.left,
                      pitchBytes);
  }
  if (!RedrawsInPlace()) return ShowSoftwareFrame();
  presentedRects_.clear();
  for (const ScreenRect& rect : changed) {
    const SDL_Rect area{rect.left, rect.top, rect.width, rect.height};
    SDL_RenderCopy(renderer_, texture_, &area, &area);
    presentedRects_.push_back(area);
  }
  // SDL's software renderer would send the whole window surface to the display; the window is
  // sent only the rectangles drawn, which is all that changed in it.
  if (SDL_RenderFlush(renderer_) != 0 ||
      SDL_UpdateWindowSurfaceRects(window_, presentedRects_.data(),
                                   static_cast<int>(presentedRects_.size())) != 0) {
    SDL_RenderPresent(renderer_);
  }
}

// SDL's software renderer draws into the window's own surface, which keeps its pixels from one
// present to the next; at one window pixel per frame pixel, with nothing else drawn over the
// frame since, the changed rectangles alone bring it up to date.
bool SdlPlatform::RedrawsInPlace() const {
  SDL_RendererInfo info{};
  if (!windowHoldsFrame_ || SDL_GetRendererInfo(renderer_, &info) != 0) return false;
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  return (info.flags & SDL_RENDERER_SOFTWARE) != 0 && width == clientWidth_ &&
         height == clientHeight_;
}

void SdlPlatform::FrameCoveredInWindow() {
  windowHoldsFrame_ = false;
  if (accelerated_ != nullptr) accelerated_->PresentNextFrame();
}

void SdlPlatform::ShowSoftwareFrame() {
  acceleratedFrameShown_ = false;
  windowHoldsFrame_ = true;
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  DrawOverlays();
  SDL_RenderPresent(renderer_);
}

std::optional<int> SdlPlatform::ShowPopupMenu(const PopupMenuModel& menu, int x, int y,
                                              PlatformEvents& sink) {
  ImGuiLayer* layer = WindowImGui();
  if (layer == nullptr) return std::nullopt;
  if (popupMenu_ == nullptr) popupMenu_ = std::make_unique<ImGuiPopupMenu>(*layer);
  popupMenu_->Open(menu, x, y);
  std::vector<SDL_Event> deferred;
  while (popupMenu_->IsOpen()) RunPopupMenuFrame(sink, deferred);
  for (SDL_Event& event : deferred) SDL_PushEvent(&event);
  sink.OnPaint();  // the screen again without the menu
  return popupMenu_->Chosen();
}

// One frame of an open menu: input goes to the menu (a gamepad's as keys), and the game paints
// its screen, which draws the menu over it on the way to the window. Window events wait for the
// game; a request to quit or close also ends the menu.
void SdlPlatform::RunPopupMenuFrame(PlatformEvents& sink, std::vector<SDL_Event>& deferred) {
  SDL_Event polled;
  while (SDL_PollEvent(&polled) != 0) {
    if (FreeDroppedText(polled)) continue;  // nothing is dropped into a menu
    SDL_Event event;
    if (!gamepads_.ForMenus(polled, event)) continue;
    if (event.type == SDL_KEYDOWN) {
      // ImGui reads the keys held once a frame: the release waits for the next one.
      popupMenu_->ProcessEvent(event);
      break;
    }
    if (event.type == SDL_QUIT || event.type == SDL_WINDOWEVENT ||
        event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
      FollowWindowSize(event);  // the overlay is drawn over the picture where it lies now
      deferred.push_back(event);
      const bool closing = event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT &&
                                                      event.window.event == SDL_WINDOWEVENT_CLOSE);
      if (closing) popupMenu_->Dismiss();
    } else {
      popupMenu_->ProcessEvent(event);
    }
  }
  if (TerminationRequested()) popupMenu_->Dismiss();
  if (!popupMenu_->IsOpen()) return;
  popupMenu_->BuildFrame();
  if (!popupMenu_->IsOpen()) return;
  speech_.SayUtf8(popupMenu_->TakeNewHighlight());
  popupMenuDrawn_ = false;
  sink.OnPaint();
  if (!popupMenuDrawn_) {
    // Nothing was painted (no game screen yet): the menu goes over the last frame shown.
    DrawLastFrame();
    DrawOverlays();
    SDL_RenderPresent(renderer_);
  }
  SDL_Delay(kModalFrame);
}

// The window's last picture again: the accelerated renderer's frame when it presented last,
// else the software frame's streaming texture.
void SdlPlatform::DrawLastFrame() {
  SDL_RenderClear(renderer_);
  if (acceleratedFrameShown_ && accelerated_ != nullptr) {
    accelerated_->CopyFrameToScreen();
  } else {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
}

// A menu or dialog drawn over the frame stays in the window until the whole frame is shown again.
void SdlPlatform::DrawOverlays() {
  const bool menuOpen = popupMenu_ != nullptr && popupMenu_->IsOpen();
  if (openDialog_ != nullptr || menuOpen) FrameCoveredInWindow();
  if (openDialog_ != nullptr) {
    openDialog_->Draw();
    dialogDrawn_ = true;
  }
  if (popupMenu_ == nullptr) return;
  popupMenu_->DrawOverlay();
  popupMenuDrawn_ = true;
}

// Input goes to the dialog's ImGui (a gamepad's as keys); the game window's own events wait for
// the game. A quit request or the window's close button cancels the dialog. ImGui reads which
// keys are down once a frame, so a key pressed ends the frame's events: its release, queued right
// behind it when a program types, comes in the next frame and the press is not lost.
void SdlPlatform::PumpDialogEvents(Dialog& dialog, ImGuiLayer& layer,
                                   std::vector<SDL_Event>& deferred) {
  SDL_Event polled;
  while (SDL_PollEvent(&polled) != 0) {
    if (FreeDroppedText(polled)) continue;  // nor into a dialog
    SDL_Event event;
    if (!gamepads_.ForMenus(polled, event)) continue;
    if (event.type == SDL_KEYDOWN) {
      layer.ProcessEvent(event);
      return;
    }
    if (event.type == SDL_QUIT) {
      quitRequested_ = true;
      dialog.Cancel();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      dialog.Cancel();
    } else if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
               event.type == SDL_RENDER_DEVICE_RESET) {
      FollowWindowSize(event);  // the overlay is drawn over the picture where it lies now
      deferred.push_back(event);
      if (event.type == SDL_WINDOWEVENT) layer.ProcessEvent(event);
    } else {
      layer.ProcessEvent(event);
    }
  }
}

std::string SdlPlatform::RunDialog(Dialog& dialog, PlatformEvents& sink) {
  ImGuiLayer* layer = WindowImGui();
  if (layer == nullptr) {
    std::fprintf(stderr, "halcyra: the dialog \"%s\" could not be shown; cancelled\n",
                 ShownText::Line(dialog.caption).c_str());
    dialog.Cancel();
    return *dialog.Answer();
  }
  speech_.SayShiftJis(dialog.caption);
  ImGuiDialog painter(*layer);
  ImGuiDialog* outer = openDialog_;  // a dialog opened from another one stands over it
  std::vector<SDL_Event> deferred;
  while (!dialog.Answer()) {
    PumpDialogEvents(dialog, *layer, deferred);
    if (dialog.Answer()) break;
    if (!painter.Prepare(dialog)) {
      std::fputs("halcyra: the dialog's font could not be made; cancelled\n", stderr);
      dialog.Cancel();
      break;
    }
    painter.BuildFrame(dialog, clientWidth_, clientHeight_, nullptr);
    openDialog_ = &painter;
    dialogDrawn_ = false;
    sink.OnPaint();
    if (!dialogDrawn_) {
      // Nothing was painted (no game screen yet): the dialog goes over the last frame shown.
      DrawLastFrame();
      DrawOverlays();
      SDL_RenderPresent(renderer_);
    }
    SDL_Delay(kModalFrame);
  }
  openDialog_ = outer;
  for (SDL_Event& event : deferred) SDL_PushEvent(&event);
  sink.OnPaint();  // the screen again without the dialog
  return *dialog.Answer();
}

AcceleratedRenderer* SdlPlatform::Accelerated() {
  if (renderer_ == nullptr) return nullptr;
  if (!acceleratedChecked_) {
    acceleratedChecked_ = true;
    if (SdlAcceleratedRenderer::IsUsable(renderer_)) {
      // Frames shown between two refreshes of the display would tear; a driver without the
      // choice presents at once, as before.
      SDL_RenderSetVSync(renderer_, 1);
      accelerated_ =
          std::make_unique<SdlAcceleratedRenderer>(renderer_, clientWidth_, clientHeight_);
      accelerated_->SetFrameSmoothing(!wholeNumberScaling_);
      accelerated_->SetBeforePresent([this]() {
        acceleratedFrameShown_ = true;
        windowHoldsFrame_ = false;
        DrawOverlays();
      });
    }
  }
  return accelerated_.get();
}

}  // namespace halcyra
