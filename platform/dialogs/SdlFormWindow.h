// A FormWindow on the screen: an SDL window of the layout's fixed client size, centred, drawn
// with Dear ImGui in the game's Japanese face. The window reads its own input: a click takes
// the button it went down and came up on, Enter and Space take the focused button (the
// default one at first), Tab, Left and Right move the focus. Boxes open in a small window of
// their own above it (SdlPlatform's boxes); the folder picker is a window of its own too.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/dialogs/FormWindow.h"
#include "platform/dialogs/ImGuiLayer.h"
#include "platform/window/SdlPlatform.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace halcyra {

class SdlFormWindow : public FormWindow {
 public:
  SdlFormWindow() = default;
  ~SdlFormWindow() override;
  SdlFormWindow(const SdlFormWindow&) = delete;
  SdlFormWindow& operator=(const SdlFormWindow&) = delete;

  bool Open(const FormLayout& layout) override;
  void SetLabel(std::string_view text) override;
  void Refresh() override;
  int WaitForButton() override;
  MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> BrowseForFolder(std::string_view title,
                                             const std::string& start) override;
  void Close() override;

 private:
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  int ButtonAt(int x, int y) const;
  void Draw();
  void DrawButton(int index);

  // Owns SDL's start and end, and shows the boxes; made first, so it goes last.
  SdlPlatform platform_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<ImGuiLayer> layer_;
  FormLayout layout_;  // captions and label in UTF-8
  int focused_ = 0;
  int hovered_ = -1;
  int pressed_ = -1;
  std::optional<int> taken_;
};

}  // namespace halcyra
