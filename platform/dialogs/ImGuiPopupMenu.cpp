#include "platform/dialogs/ImGuiPopupMenu.h"

#include <SDL.h>
#include <imgui.h>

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
                       EntriesOf(item.children)});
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
  layer_.ReleaseKeys();
  open_ = true;
  justOpened_ = true;
  frameBuilt_ = false;
}

void ImGuiPopupMenu::ProcessEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
    Dismiss();
    return;
  }
  layer_.ProcessEvent(event);
}

void ImGuiPopupMenu::DrawEntries(const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    if (entry.children.empty()) {
      const bool clicked =
          ImGui::MenuItem(entry.label.c_str(), nullptr, entry.checked, entry.enabled);
      NoteHighlight(entry);
      if (clicked) {
        chosen_ = entry.id;
        open_ = false;
      }
    } else {
      const bool submenuOpen = ImGui::BeginMenu(entry.label.c_str(), entry.enabled);
      NoteHighlight(entry);
      if (submenuOpen) {
        DrawEntries(entry.children);
        ImGui::EndMenu();
      }
    }
  }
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
  if (ImGui::BeginPopup(kPopupName)) {
    DrawEntries(entries_);
    ImGui::EndPopup();
  } else {
    open_ = false;  // closed by a click elsewhere
  }
  layer_.EndFrame();
  layer_.SetKeyboardNavigation(false);
  frameBuilt_ = open_;
}

void ImGuiPopupMenu::DrawOverlay() {
  if (!frameBuilt_) return;
  layer_.Draw();
  frameBuilt_ = false;
}

}  // namespace halcyra
