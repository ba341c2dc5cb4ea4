// The SDL window's popup menus, drawn with Dear ImGui over the game screen.
//
// Drawn through the window's ImGuiLayer (borrowed: it must outlive the menu), whose Japanese
// face shows the captions as they look in the game. A menu runs as frames: Open, then per frame
// the window's events go to ProcessEvent, BuildFrame lays the menu out, and DrawOverlay draws it
// into the renderer just before the frame is presented; IsOpen turns false once the player chose
// an item (Chosen) or dismissed the menu (a click elsewhere, Escape, Dismiss).
//
// Keys as in a desktop menu: the arrows move the highlight, Enter or Space takes the highlighted
// item, and an item's access letter (the one its caption marks with "&") takes it at once, or
// opens its submenu, in the menu shown innermost.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/ImGuiLayer.h"
#include "platform/dialogs/PopupMenu.h"

union SDL_Event;

namespace halcyra {

class ImGuiPopupMenu {
 public:
  explicit ImGuiPopupMenu(ImGuiLayer& layer) : layer_(layer) {}
  ImGuiPopupMenu(const ImGuiPopupMenu&) = delete;
  ImGuiPopupMenu& operator=(const ImGuiPopupMenu&) = delete;

  // Starts showing menu with its top-left corner at the client point (x, y).
  void Open(const PopupMenuModel& menu, int x, int y);
  void ProcessEvent(const SDL_Event& event);
  void BuildFrame();
  // Draws the frame built last; does nothing when no menu is open.
  void DrawOverlay();
  void Dismiss() { open_ = false; }
  bool IsOpen() const { return open_; }
  const std::optional<int>& Chosen() const { return chosen_; }
  // The caption of the item under the pointer or keys when that changed since the last call
  // (for self-voicing), else empty.
  std::string_view TakeNewHighlight();
  // An item's caption in UTF-8 as drawn, without access-key marks.
  static std::string CaptionOf(const PopupMenuItem& item);

 private:
  // An item as drawn: its caption in UTF-8 without access-key marks, made unique for ImGui.
  struct Entry {
    int id = 0;
    std::string label;
    std::string caption;
    bool enabled = true;
    bool checked = false;
    char accessLetter = 0;  // upper case; 0 when the caption marks none
    std::vector<Entry> children;
  };
  static std::vector<Entry> EntriesOf(const std::vector<PopupMenuItem>& items);
  static std::string LabelOf(const PopupMenuItem& item);
  // depth: 0 for the menu itself, 1 for a submenu of it, and so on.
  void DrawEntries(const std::vector<Entry>& entries, int depth);
  // The entry of entries whose access letter was pressed for this frame, when entries is the
  // menu shown innermost; null otherwise.
  const Entry* AccessedEntry(const std::vector<Entry>& entries, int depth) const;
  void NoteHighlight(const Entry& entry);
  void MakeRoomForSubmenus() const;

  ImGuiLayer& layer_;
  std::vector<Entry> entries_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  bool open_ = false;
  bool justOpened_ = false;
  bool frameBuilt_ = false;
  std::optional<int> chosen_;
  char pressedLetter_ = 0;  // an access letter pressed since the last frame
  int innermostDepth_ = 0;  // of the menus shown in the frame built last
  int deepestThisFrame_ = 0;
  const Entry* highlighted_ = nullptr;      // in the frame built last
  const Entry* spokenHighlight_ = nullptr;  // as TakeNewHighlight last told it
};

}  // namespace halcyra
