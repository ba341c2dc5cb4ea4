/*
 * Runs a form in its own SDL window. Open turns the layout's texts into UTF-8, makes the window,
 * renderer and ImGui layer, and draws once. WaitForButton then loops: it pumps the window's
 * events, redraws about every 16 ms, and returns once a click, Enter or Space, or a close request
 * sets taken_. Events never reach ImGui here; HandleEvent tracks hover, press and focus itself,
 * and DrawButton colours the buttons from that state. The folder picker works the other way: it
 * has its own window and layer, and ImGui reads that window's events.
 */
#include "platform/dialogs/SdlFormWindow.h"

#include <SDL.h>
#include <imgui.h>

#include "platform/dialogs/ImGuiFolderBrowser.h"
#include "platform/text/ShownText.h"

namespace halcyra {
namespace {

// About sixty frames a second.
constexpr std::uint32_t kFrameMilliseconds = 16;
// The form's texts are drawn smaller than the game's boxes so that a long caption fits the
// small window.
constexpr float kFormFontScale = 0.78f;
// The width in pixels of the white outline that marks the focused button.
constexpr float kFocusBorder = 2.0f;
constexpr int kBrowserWidth = 460;
constexpr int kBrowserHeight = 400;
// A fixed, borderless panel; NoNav keeps ImGui's keyboard navigation out, since HandleKey moves
// the focus.
constexpr ImGuiWindowFlags kFormFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;

// The window an input or window event belongs to; 0 for the others (quit).
std::uint32_t WindowOf(const SDL_Event& event) {
  // Lets a loop skip events of other windows, while a quit, which has no window, reaches every
  // loop.
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
  }
}

bool IsCloseRequest(const SDL_Event& event) {
  // The app's quit and a window's own close button both count as closing.
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// A window and its renderer; the renderer falls back to software drawing.
bool MakeWindow(const char* caption, int width, int height, SDL_Window*& window,
                SDL_Renderer*& renderer) {
  window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_SHOWN);
  if (window == nullptr) return false;
  renderer = SDL_CreateRenderer(window, -1, 0);
  // The default renderer flags are tried first; the software renderer is the second try.
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer != nullptr) return true;
  // On failure no window is kept, so the caller gets neither a window nor a renderer.
  SDL_DestroyWindow(window);
  window = nullptr;
  return false;
}

void Present(SDL_Renderer* renderer, ImGuiLayer& layer) {
  // The frame is cleared to black before the layer draws over it.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  layer.Draw();
  SDL_RenderPresent(renderer);
}

}  // namespace

SdlFormWindow::~SdlFormWindow() { Close(); }

bool SdlFormWindow::Open(const FormLayout& layout) {
  // Opening again first releases any window from an earlier Open.
  Close();
  if (!platform_.IsUsable()) return false;
  layout_ = layout;
  layout_.caption = ShownText::Line(layout.caption);
  layout_.label = ShownText::Box(layout.label);
  for (FormButton& button : layout_.buttons) button.caption = ShownText::Line(button.caption);
  if (!MakeWindow(layout_.caption.c_str(), layout_.width, layout_.height, window_, renderer_))
    return false;
  // With on-demand glyphs, the label and every caption are passed to Cover before the form opens;
  // if the layer is not usable or any Cover fails, the window is closed and Open fails.
  layer_ = std::make_unique<ImGuiLayer>(nullptr, renderer_, ImGuiLayer::Glyphs::kOnDemand);
  bool covered = layer_->IsUsable() && layer_->Cover(layout_.label);
  for (const FormButton& button : layout_.buttons) covered = covered && layer_->Cover(button.caption);
  if (!covered) {
    Close();
    return false;
  }
  // Enter and Space take the default button until the focus moves.
  focused_ = layout_.defaultButton;
  Draw();
  return true;
}

void SdlFormWindow::Close() {
  layer_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlFormWindow::SetLabel(std::string_view text) {
  layout_.label = ShownText::Box(text);
  // The layer is asked for the new label's characters as well.
  if (layer_ != nullptr) layer_->Cover(layout_.label);
}

void SdlFormWindow::Refresh() {
  PumpEvents();
  // A button taken while only refreshing is dropped, so WaitForButton starts with nothing taken.
  taken_.reset();
  Draw();
}

int SdlFormWindow::WaitForButton() {
  // Without a window it returns kClosed at once.
  if (window_ == nullptr) return kClosed;
  taken_.reset();
  while (!taken_) {
    PumpEvents();
    if (!taken_) Draw();
    SDL_Delay(kFrameMilliseconds);
  }
  const int taken = *taken_;
  // Cleared so that the next wait starts fresh.
  taken_.reset();
  return taken;
}

void SdlFormWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    const std::uint32_t owner = WindowOf(event);
    // Events of other windows are taken from the queue and dropped here.
    if (owner == 0 || (window_ != nullptr && owner == SDL_GetWindowID(window_))) HandleEvent(event);
  }
}

void SdlFormWindow::HandleEvent(const SDL_Event& event) {
  if (IsCloseRequest(event)) {
    // Closing the window or quitting answers kClosed.
    taken_ = kClosed;
    return;
  }
  switch (event.type) {
    case SDL_MOUSEMOTION: hovered_ = ButtonAt(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
      // The press is remembered even off any button, as -1.
      if (event.button.button == SDL_BUTTON_LEFT) pressed_ = ButtonAt(event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      // A button is taken only when the left button is released over the button it went down on;
      // the button taken also gets the focus.
      if (pressed_ >= 0 && pressed_ == ButtonAt(event.button.x, event.button.y)) {
        focused_ = pressed_;
        taken_ = pressed_;
      }
      pressed_ = -1;
      break;
    case SDL_KEYDOWN: HandleKey(event); break;
    default: break;
  }
}

void SdlFormWindow::HandleKey(const SDL_Event& event) {
  const int count = static_cast<int>(layout_.buttons.size());
  // With no buttons there is nothing to focus or take.
  if (count == 0) return;
  const bool backwards = (event.key.keysym.mod & KMOD_SHIFT) != 0;
  switch (event.key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: taken_ = focused_; break;
    // Adding count - 1 steps back without going negative: with 3 buttons, Shift+Tab from 0 gives
    // (0 + 2) % 3 = 2.
    case SDLK_TAB: focused_ = (focused_ + (backwards ? count - 1 : 1)) % count; break;
    case SDLK_LEFT:
    case SDLK_UP: focused_ = (focused_ + count - 1) % count; break;
    case SDLK_RIGHT:
    case SDLK_DOWN: focused_ = (focused_ + 1) % count; break;
    default: break;
  }
}

// The same half-open test as a message box: a button covers left to left+width-1 and top to
// top+height-1.
int SdlFormWindow::ButtonAt(int x, int y) const {
  for (std::size_t i = 0; i < layout_.buttons.size(); ++i) {
    const FormButton& button = layout_.buttons[i];
    if (x >= button.left && x < button.left + button.width && y >= button.top &&
        y < button.top + button.height) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void SdlFormWindow::DrawButton(int index) {
  const FormButton& button = layout_.buttons[static_cast<std::size_t>(index)];
  const ImGuiStyle& style = ImGui::GetStyle();
  const bool focused = index == focused_;
  // Pressed wins over hovered, hovered over normal.
  const ImGuiCol colour = index == pressed_ ? ImGuiCol_ButtonActive
                          : index == hovered_ ? ImGuiCol_ButtonHovered
                                              : ImGuiCol_Button;
  ImGui::PushStyleColor(ImGuiCol_Button, style.Colors[colour]);
  // The border is always drawn, transparent when the button is not focused, so every button keeps
  // the same size.
  ImGui::PushStyleColor(ImGuiCol_Border, focused ? IM_COL32_WHITE : IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, kFocusBorder);
  ImGui::SetCursorPos(ImVec2(static_cast<float>(button.left), static_cast<float>(button.top)));
  // The index as ImGui ID keeps buttons with the same caption apart.
  ImGui::PushID(index);
  // ImGui's click result is not used; clicks are found through ButtonAt in HandleEvent.
  ImGui::Button(button.caption.c_str(),
                ImVec2(static_cast<float>(button.width), static_cast<float>(button.height)));
  ImGui::PopID();
  ImGui::PopStyleVar();
  // Pops the two colours and one style var pushed above, so the stack is balanced for the next
  // button.
  ImGui::PopStyleColor(2);
}

void SdlFormWindow::Draw() {
  if (layer_ == nullptr || !layer_->IsUsable()) return;
  layer_->BeginFrame(layout_.width, layout_.height);
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always);
  ImGui::SetNextWindowSize(
      ImVec2(static_cast<float>(layout_.width), static_cast<float>(layout_.height)),
      ImGuiCond_Always);
  // "###" gives the window a fixed ID and shows no text of its own.
  if (ImGui::Begin("###form", nullptr, kFormFlags)) {
    ImGui::SetWindowFontScale(kFormFontScale);
    ImGui::SetCursorPos(
        ImVec2(static_cast<float>(layout_.labelLeft), static_cast<float>(layout_.labelTop)));
    ImGui::TextUnformatted(layout_.label.c_str());
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i) DrawButton(static_cast<int>(i));
  }
  // ImGui needs End even when Begin returns false.
  ImGui::End();
  layer_->EndFrame();
  Present(renderer_, *layer_);
}

MessageBoxResult SdlFormWindow::ShowMessageBox(const MessageBoxRequest& request) {
  const MessageBoxResult answer = platform_.ShowMessageBox(request);
  // The form is drawn again once the box is gone.
  Draw();
  return answer;
}

// The picker is a window of its own above the form, with ImGui reading its input; events of
// other windows wait until it closes.
std::optional<std::string> SdlFormWindow::BrowseForFolder(std::string_view title,
                                                         const std::string& start) {
  const std::string titleUtf8 = ShownText::Line(title);
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The picker's window takes the form's caption; the title goes to the picker itself.
  if (!MakeWindow(layout_.caption.c_str(), kBrowserWidth, kBrowserHeight, window, renderer))
    return std::nullopt;
  std::optional<std::string> chosen;
  {
    ImGuiLayer layer(window, renderer, ImGuiLayer::Glyphs::kOnDemand);
    const char* home = SDL_getenv("HOME");
    // The start folder comes first, then HOME; an unset HOME gives an empty string.
    FolderBrowser browser(std::vector<std::string>{start, home != nullptr ? home : ""});
    ImGuiFolderBrowser picker(layer, browser, titleUtf8);
    const std::uint32_t id = SDL_GetWindowID(window);
    // Runs until the layer fails, an answer is given, or Prepare returns false.
    while (layer.IsUsable() && !picker.Answer() && picker.Prepare()) {
      SDL_Event event;
      // ImGui sees a key or button only when its press and release fall in different frames,
      // so a press ends this frame's events and the rest wait for the next.
      while (SDL_PollEvent(&event) != 0) {
        // A quit passes the window filter so that it can cancel the picker.
        if (WindowOf(event) != id && event.type != SDL_QUIT) continue;
        if (IsCloseRequest(event)) picker.Cancel();
        layer.ProcessEvent(event);
        if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) break;
      }
      picker.BuildFrame();
      Present(renderer, layer);
      SDL_Delay(kFrameMilliseconds);
    }
    // An empty answer counts as no folder.
    if (picker.Answer() && !picker.Answer()->empty()) chosen = picker.Answer();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  Draw();
  return chosen;
}

}  // namespace halcyra
