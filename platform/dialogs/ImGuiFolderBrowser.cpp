/*
 * Shows a full-screen folder picker through an ImGuiLayer: a title, the current folder's path, a
 * list whose entry 0 (`..`) goes up and whose other entries are the subfolders, then OK and Cancel
 * buttons. Prepare makes the layer's font cover every text shown. BuildFrame fills the display
 * with one borderless window and draws the list, then the buttons. selected_ counts subfolders
 * from 0, with -1 for none, while list entries count them from 1.
 */
#include "platform/dialogs/ImGuiFolderBrowser.h"

#include <imgui.h>

#include "platform/text/EngineLanguage.h"
#include "platform/text/ShownText.h"

namespace halcyra {
namespace {

constexpr char kUp[] = "..";
constexpr char kOk[] = "OK";
constexpr CatalogueKey kCancel{"\x83L\x83\x83\x83\x93\x83Z\x83\x8b"};  // キャンセル
constexpr float kButtonWidth = 96.0f;
constexpr float kButtonGap = 8.0f;
constexpr ImGuiWindowFlags kWindowFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus;

}  // namespace

ImGuiFolderBrowser::ImGuiFolderBrowser(ImGuiLayer& layer, FolderBrowser& browser,
                                       std::string titleUtf8)
    : layer_(layer), browser_(browser), title_(std::move(titleUtf8)) {}

bool ImGuiFolderBrowser::Prepare() {
  bool covered = layer_.Cover(title_) && layer_.Cover(ShownText::Line(Tr(kCancel))) &&
                 layer_.Cover(browser_.Current());
  // && skips the remaining Cover calls once one fails, and the result stays false.
  for (const std::string& name : browser_.Subfolders()) covered = covered && layer_.Cover(name);
  return covered;
}

// Entry 0 is the folder above; entry i > 0 is subfolder i - 1.
void ImGuiFolderBrowser::OpenEntry(int entry) {
  const bool moved = entry == 0 ? browser_.Up() : browser_.Open(static_cast<std::size_t>(entry - 1));
  // A move lists other subfolders, so the old index is dropped; a failed move keeps it.
  if (moved) selected_ = -1;
}

void ImGuiFolderBrowser::DrawFolderList(float height) {
  if (!ImGui::BeginListBox("##folders", ImVec2(-1.0f, height))) return;
  // The list box keeps its scroll position across folders; a folder just opened starts at its top.
  if (listed_ != browser_.Current()) {
    ImGui::SetScrollY(0.0f);
    listed_ = browser_.Current();
  }
  int open = -1;
  const int count = static_cast<int>(browser_.Subfolders().size()) + 1;
  for (int entry = 0; entry < count; ++entry) {
    const char* name = entry == 0 ? kUp : browser_.Subfolders()[entry - 1].c_str();
    ImGui::PushID(entry);
    // Entry 0 is never shown selected; with selected_ 2, entry 3 is highlighted.
    if (ImGui::Selectable(name, selected_ == entry - 1 && entry > 0,
                          ImGuiSelectableFlags_AllowDoubleClick)) {
      // A single click on `..` selects nothing; opening waits until the loop ends, so the loop
      // never reads the subfolders of a folder it has left.
      if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) open = entry;
      else if (entry > 0) selected_ = entry - 1;
    }
    ImGui::PopID();
  }
  ImGui::EndListBox();
  if (open >= 0) OpenEntry(open);
  MoveSelectionByKeys();
}

void ImGuiFolderBrowser::MoveSelectionByKeys() {
  const int last = static_cast<int>(browser_.Subfolders().size()) - 1;
  // The keys keep selected_ between 0 and last: Down from -1 gives 0, Up stops at 0, and with no
  // subfolders last is -1 so nothing moves.
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow)) && selected_ < last) ++selected_;
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow)) && selected_ > 0) --selected_;
}

void ImGuiFolderBrowser::DrawButtons() {
  const float right = ImGui::GetWindowContentRegionMax().x;
  // Right-aligns both buttons: 2 × 96 + 8 = 200 pixels left of the content edge.
  ImGui::SetCursorPosX(right - 2.0f * kButtonWidth - kButtonGap);
  if (ImGui::Button(kOk, ImVec2(kButtonWidth, 0.0f)) ||
      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) {
    // Enter anywhere counts as OK; the answer is the current path plus the selected name and "/",
    // or the current path alone.
    answer_ = selected_ >= 0 ? browser_.Current() + browser_.Subfolders()[selected_] + "/"
                             : browser_.Current();
  }
  ImGui::SameLine(0.0f, kButtonGap);
  if (ImGui::Button(ShownText::Line(Tr(kCancel)).c_str(), ImVec2(kButtonWidth, 0.0f)) ||
      ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
    Cancel();
}

void ImGuiFolderBrowser::BuildFrame() {
  layer_.BeginFrame();
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always);
  ImGui::SetNextWindowSize(io.DisplaySize, ImGuiCond_Always);
  if (ImGui::Begin("###folder browser", nullptr, kWindowFlags)) {
    ImGui::TextUnformatted(title_.c_str());
    ImGui::Separator();
    ImGui::TextUnformatted(browser_.Current().c_str());
    const float buttonsHeight = ImGui::GetFrameHeightWithSpacing();
    // The list leaves one button row free, so the buttons stay on screen.
    DrawFolderList(ImGui::GetContentRegionAvail().y - buttonsHeight);
    DrawButtons();
  }
  ImGui::End();
  layer_.EndFrame();
}

}  // namespace halcyra
