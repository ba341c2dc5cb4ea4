#include "platform/dialogs/ImGuiPopupMenu.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>

#include "platform/text/ShownText.h"

namespace halcyra {
namespace {

constexpr char kPopupName[] = "popup";

// Windows menu captions mark the access key with "&" and write a plain "&" as "&&".
std::string WithoutAccessMarks(const std::string& caption) {
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

// The character after the single "&" of a caption, upper case; 0 when there is none.
char AccessLetterOf(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    const char marked = caption[i + 1];
    if (marked != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(marked)));
    ++i;
  }
  return 0;
}

// A letter or digit key pressed without Ctrl or Alt, upper case; 0 for any other key.
char LetterOfKey(const SDL_KeyboardEvent& key) {
  if ((key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0) return 0;
  const SDL_Keycode code = key.keysym.sym;
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<char>('A' + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<char>('0' + (code - SDLK_0));
  return 0;
}

}  // namespace

std::string ImGuiPopupMenu::CaptionOf(const PopupMenuItem& item) {
  return WithoutAccessMarks(ShownText::Line(item.caption));
}

std::string ImGuiPopupMenu::LabelOf(const PopupMenuItem& item) {
  return CaptionOf(item) + "##" + item.name;
}

std::vector<ImGuiPopupMenu::Entry> ImGuiPopupMenu::EntriesOf(
    const std::vector<PopupMenuItem>& items) {
  std::vector<Entry> entries;
  for (const PopupMenuItem& item : items) {
    if (!item.visible) continue;
    entries.push_back({item.id, LabelOf(item), CaptionOf(item), item.enabled, item.checked,
                       AccessLetterOf(ShownText::Line(item.caption)), EntriesOf(item.children)});
  }
  return entries;
}

void ImGuiPopupMenu::Open(const PopupMenuModel& menu, int x, int y) {
  entries_ = EntriesOf(menu.items);
  // The font holds the common Japanese characters; a caption may use another ("⇔").
  const auto cover = [this](const std::vector<Entry>& entries, const auto& self) -> void {
    for (const Entry& entry : entries) {
      layer_.Cover(entry.label);
      self(entry.children, self);
    }
  };
  cover(entries_, cover);
  x_ = static_cast<float>(x);
  y_ = static_cast<float>(y);
  chosen_.reset();
  highlighted_ = nullptr;
  spokenHighlight_ = nullptr;
  pressedLetter_ = 0;
  innermostDepth_ = 0;
  layer_.ReleaseKeys();
  open_ = true;
  justOpened_ = true;
  frameBuilt_ = false;
}

void ImGuiPopupMenu::ProcessEvent(const SDL_Event& event) {
  const bool keyEvent = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
    Dismiss();
    return;
  }
  if (event.type == SDL_KEYDOWN && LetterOfKey(event.key) != 0) {
    pressedLetter_ = LetterOfKey(event.key);
    return;
  }
  const SDL_Keycode code = keyEvent ? event.key.keysym.sym : SDLK_UNKNOWN;
  if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
    // ImGui takes a menu item with its activation key, which is Space.
    SDL_Event asSpace = event;
    asSpace.key.keysym.sym = SDLK_SPACE;
    asSpace.key.keysym.scancode = SDL_SCANCODE_SPACE;
    layer_.ProcessEvent(asSpace);
    return;
  }
  layer_.ProcessEvent(event);
}

const ImGuiPopupMenu::Entry* ImGuiPopupMenu::AccessedEntry(const std::vector<Entry>& entries,
                                                            int depth) const {
  if (pressedLetter_ == 0 || depth != innermostDepth_) return nullptr;
  for (const Entry& entry : entries) {
    if (entry.accessLetter == pressedLetter_ && entry.enabled) return &entry;
  }
  return nullptr;
}

void ImGuiPopupMenu::DrawEntries(const std::vector<Entry>& entries, int depth) {
  const Entry* accessed = AccessedEntry(entries, depth);
  for (const Entry& entry : entries) {
    if (entry.children.empty()) {
      const bool clicked =
          ImGui::MenuItem(entry.label.c_str(), nullptr, entry.checked, entry.enabled);
      NoteHighlight(entry);
      if (clicked || &entry == accessed) {
        chosen_ = entry.id;
        open_ = false;
      }
    } else {
      if (&entry == accessed) ImGui::OpenPopup(entry.label.c_str());
      const bool submenuOpen = ImGui::BeginMenu(entry.label.c_str(), entry.enabled);
      NoteHighlight(entry);
      if (submenuOpen) {
        DrawEntries(entry.children, depth + 1);
        ImGui::EndMenu();
      }
    }
  }
  deepestThisFrame_ = std::max(deepestThisFrame_, depth);
}

// A submenu opens beside its menu; where neither side has room for the widest one, the menu moves
// left so that its submenus open on its right without covering it.
void ImGuiPopupMenu::MakeRoomForSubmenus() const {
  float widest = 0.0f;
  for (const Entry& entry : entries_) {
    for (const Entry& child : entry.children) {
      widest = std::max(widest, ImGui::CalcTextSize(child.label.c_str(), nullptr, true).x);
    }
  }
  if (widest <= 0.0f) return;
  const float submenu = widest + 2.0f * ImGui::GetStyle().WindowPadding.x + 2.0f * ImGui::GetFontSize();
  const ImVec2 position = ImGui::GetWindowPos();
  const float width = ImGui::GetWindowWidth();
  const float screen = ImGui::GetIO().DisplaySize.x;
  if (position.x + width + submenu <= screen || position.x - submenu >= 0.0f) return;
  ImGui::SetWindowPos(ImVec2(std::max(0.0f, screen - width - submenu), position.y));
}

// ImGui counts the item the keys moved to as hovered too.
void ImGuiPopupMenu::NoteHighlight(const Entry& entry) {
  if (ImGui::IsItemHovered()) highlighted_ = &entry;
}

std::string_view ImGuiPopupMenu::TakeNewHighlight() {
  if (highlighted_ == spokenHighlight_) return {};
  spokenHighlight_ = highlighted_;
  return highlighted_ != nullptr ? std::string_view(highlighted_->caption) : std::string_view();
}

void ImGuiPopupMenu::BuildFrame() {
  highlighted_ = nullptr;
  // The arrows move the highlight and Space takes the item (a gamepad's D-pad and A come as
  // those keys); the dialogs sharing the layer turn navigation on for their own frames only.
  layer_.SetKeyboardNavigation(true);
  layer_.BeginFrame();
  if (justOpened_) {
    ImGui::OpenPopup(kPopupName);
    justOpened_ = false;
  }
  ImGui::SetNextWindowPos(ImVec2(x_, y_), ImGuiCond_Appearing);
  deepestThisFrame_ = 0;
  if (ImGui::BeginPopup(kPopupName)) {
    MakeRoomForSubmenus();
    DrawEntries(entries_, 0);
    ImGui::EndPopup();
  } else {
    open_ = false;  // closed by a click elsewhere
  }
  layer_.EndFrame();
  layer_.SetKeyboardNavigation(false);
  pressedLetter_ = 0;
  innermostDepth_ = deepestThisFrame_;
  frameBuilt_ = open_;
}

void ImGuiPopupMenu::DrawOverlay() {
  if (!frameBuilt_) return;
  layer_.Draw();
  frameBuilt_ = false;
}

}  // namespace halcyra
