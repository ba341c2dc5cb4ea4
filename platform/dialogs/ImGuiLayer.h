// Dear ImGui on one SDL renderer, with the game's Japanese face: the context, the renderer
// drawing backend and, for a window, ImGui's SDL input backend. The popup menus and the message
// boxes of a window share one; a headless run makes one over a software renderer to draw boxes
// into its captured frames.
//
// Made with the renderer (and window) it draws on, which must outlive it. Frames: BeginFrame,
// the caller's ImGui calls, EndFrame lays the frame out, Draw draws the frame laid out last into
// the renderer (once). IsUsable is false when the drawing backend could not start or could not
// make its font texture; nothing may be drawn then.
//
// The font holds ASCII and Latin-1, with the common Japanese characters when asked; Cover adds
// whatever else a text needs (a rare kanji in a script line), rebuilding the font between frames.
#pragma once

#include <memory>

#include "platform/window/GameViewport.h"
#include <string>
#include <string_view>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
struct ImGuiContext;
struct ImFont;
struct ImDrawData;

namespace halcyra {

class ImGuiLayer {
 public:
  // kCommonJapanese builds the common Japanese characters up front (menu captions); kOnDemand
  // builds only what Cover asks for, which is small and quick (a box's texts).
  enum class Glyphs { kCommonJapanese, kOnDemand };

  // window may be null: then ImGui reads no input of its own and frames are begun with a size.
  ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer, Glyphs glyphs = Glyphs::kCommonJapanese);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  bool IsUsable() const { return usable_; }
  // Makes the font draw every character of utf8 that the face has; call between frames. False
  // when the font texture could not be made again (the layer is then unusable).
  bool Cover(std::string_view utf8);
  // Makes a second face draw utf8 at a larger size (a font chooser's preview line): the face the
  // Shift-JIS name resolves to, as the game's text would find it; call between frames. False when
  // the font texture could not be made again (the layer is then unusable).
  bool CoverPreview(std::string_view shiftJisFaceName, std::string_view utf8);
  // The preview face made last; null when there is none.
  ImFont* PreviewFont() const { return previewFont_; }
  // Passes a window event to ImGui's input backend (popup menus).
  void ProcessEvent(const SDL_Event& event);
  // Input handed to a frame by its caller instead of a window (a headless dialog): the pointer,
  // its left button and at most one key held (a key code of Platform.h, kKeyNone for none).
  struct FedInput {
    float mouseX = -1.0f;  // negative: no pointer
    float mouseY = -1.0f;
    bool mouseDown = false;
    int key = 0;
    bool shift = false;
  };

  // The game picture's place in a window of another size: the frames begun with BeginFrame()
  // are laid out in game pixels, read the pointer in game pixels and are drawn over the picture
  // where it lies. viewport is borrowed and must outlive the layer; null: the window is the
  // picture.
  void SetGameViewport(const GameViewport* viewport) { viewport_ = viewport; }
  // A frame sized and fed by the window's input backend.
  void BeginFrame();
  // A frame of width x height pixels that ImGui's own input does not touch: the caller draws
  // focus and hover itself (message boxes).
  void BeginFrame(int width, int height);
  // A frame of width x height pixels whose input is the caller's; keyboard navigation is on.
  void BeginFrame(int width, int height, const FedInput& input);
  void EndFrame();
  // Tab, the arrows and Space move between and work the controls of the frames begun next
  // (dialogs, menus); boxes handle their keys themselves.
  void SetKeyboardNavigation(bool on);
  // Draws the frame laid out last; does nothing when there is none.
  void Draw();
  // Takes every key as let go: one pressed before a menu or dialog opened (the key that opened
  // it) has its release delivered elsewhere, and held on it would hide the next press.
  void ReleaseKeys();
  // Tab was pressed for the frame begun last. ImGui's own Tab stops only at fields that take
  // typing, so Tab is kept from it and a dialog moves the focus itself; Shift says backwards.
  bool TabPressed() const { return tabPressed_; }
  bool ShiftHeld() const;

 private:
  // The characters asked for and the ranges ImGui builds the font from (kept while it lives).
  struct GlyphSet;

  void MakeCurrent();
  // Reads Tab from the keys held (at index key) and keeps it from ImGui; before NewFrame.
  void TakeTab(int key);
  // A letter or digit key newly pressed in a fed frame is typed into the field being edited,
  // as the keyboard's text would be.
  void TypeFedKey(const FedInput& input);
  static void FollowGameViewport(const GameViewport& viewport);
  static void MoveOntoPicture(ImDrawData& data, const GameViewport& viewport);
  void FindJapaneseFace();
  void AddFont();
  bool RebuildFontTexture();

  SDL_Window* window_;
  ImGuiContext* context_ = nullptr;
  std::string faceFile_;  // empty: ImGui's built-in face
  std::unique_ptr<GlyphSet> glyphs_;
  std::string previewKey_;   // the face name and text the preview face was made for
  std::string previewFile_;  // empty: no preview face
  std::string previewText_;
  ImFont* previewFont_ = nullptr;
  bool usable_ = false;
  bool inputBackend_ = false;
  const GameViewport* viewport_ = nullptr;
  bool frameReady_ = false;
  bool tabHeld_ = false;
  bool tabPressed_ = false;
  int fedKeyHeld_ = 0;  // the key of the fed frame before
};

}  // namespace halcyra
