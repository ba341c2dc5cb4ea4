/*
 * Lays out a message box as one ImGui window per frame, on a layer shared with other dialogs.
 * Prepare puts the caption, text and button labels into the layer's font before any frame.
 * BuildFrame begins a sized frame without ImGui's own input, measures the text, buttons and
 * caption to size the window, centres it, and draws the icon, the clipped and wrapped text and the
 * row of buttons. DrawButtons colours each button from the dialog's focus and hover, and hands its
 * screen rectangle back to the dialog so that clicks can be matched to buttons.
 */
#include "platform/dialogs/ImGuiMessageBox.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace halcyra {
namespace {

constexpr char kWindowId[] = "###message box";
constexpr float kIconSize = 32.0f;
constexpr float kIconGap = 14.0f;
constexpr float kMinButtonWidth = 88.0f;
constexpr float kButtonGap = 12.0f;
constexpr float kSectionGap = 18.0f;
constexpr float kMargin = 16.0f;
constexpr float kMaxTextWidth = 560.0f;
constexpr float kFocusBorder = 2.0f;
// NoNav keeps ImGui's keyboard navigation out of the box, because focus and hover come from the
// dialog itself.
constexpr ImGuiWindowFlags kWindowFlags =
    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;

struct IconMark {
  ImU32 colour;
  const char* mark;
};

// kNone, or any value outside the switch, gives a transparent colour and an empty mark; BuildFrame
// only draws an icon when it is not kNone.
IconMark MarkOf(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::kError: return {IM_COL32(200, 40, 40, 255), "×"};
    case MessageBoxIcon::kQuestion: return {IM_COL32(40, 90, 200, 255), "?"};
    case MessageBoxIcon::kInformation: return {IM_COL32(40, 90, 200, 255), "i"};
    case MessageBoxIcon::kWarning: return {IM_COL32(220, 170, 20, 255), "!"};
    case MessageBoxIcon::kNone: break;
  }
  return {0, ""};
}

}  // namespace

// Draws at the cursor without moving it, so BuildFrame sets the cursor past the icon itself
// afterwards.
void ImGuiMessageBox::DrawIcon(MessageBoxIcon icon) const {
  const IconMark mark = MarkOf(icon);
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  const ImVec2 centre(corner.x + kIconSize / 2.0f, corner.y + kIconSize / 2.0f);
  ImDrawList* drawList = ImGui::GetWindowDrawList();
  drawList->AddCircleFilled(centre, kIconSize / 2.0f, mark.colour);
  const ImVec2 markSize = ImGui::CalcTextSize(mark.mark);
  drawList->AddText(ImVec2(centre.x - markSize.x / 2.0f, centre.y - markSize.y / 2.0f),
                    IM_COL32_WHITE, mark.mark);
}

void ImGuiMessageBox::DrawButtons(MessageBoxDialog& dialog, float buttonWidth,
                                  float buttonHeight) const {
  const ImGuiStyle& style = ImGui::GetStyle();
  const std::vector<MessageBoxResult>& buttons = dialog.Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const int index = static_cast<int>(i);
    if (i > 0) ImGui::SameLine(0.0f, kButtonGap);
    const bool focused = index == dialog.Focused();
    const bool hovered = index == dialog.Hovered();
    // Hover wins over focus for the fill. The border size is pushed for every button so that all
    // buttons are the same size; unfocused buttons get a transparent border.
    ImGui::PushStyleColor(ImGuiCol_Button, style.Colors[hovered   ? ImGuiCol_ButtonHovered
                                                        : focused ? ImGuiCol_ButtonActive
                                                                  : ImGuiCol_Button]);
    ImGui::PushStyleColor(ImGuiCol_Border, focused ? IM_COL32_WHITE : IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, kFocusBorder);
    // The index as ID keeps two buttons with the same label apart.
    ImGui::PushID(index);
    ImGui::Button(MessageBoxDialog::LabelOf(buttons[i]).c_str(), ImVec2(buttonWidth, buttonHeight));
    ImGui::PopID();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    const ImVec2 low = ImGui::GetItemRectMin();
    const ImVec2 high = ImGui::GetItemRectMax();
    // The rectangle of the frame just laid out; clicks in later input are tested against it.
    dialog.SetButtonArea(index, {low.x, low.y, high.x, high.y});
  }
}

bool ImGuiMessageBox::Prepare(const MessageBoxDialog& dialog) {
  // && stops at the first failure, so once the layer is unusable the remaining texts are not
  // covered.
  bool covered = layer_.Cover(dialog.CaptionUtf8()) && layer_.Cover(dialog.TextUtf8());
  for (const MessageBoxResult button : dialog.Buttons()) {
    covered = covered && layer_.Cover(MessageBoxDialog::LabelOf(button));
  }
  return covered;
}

void ImGuiMessageBox::BuildFrame(MessageBoxDialog& dialog, int width, int height) {
  layer_.BeginFrame(width, height);
  const ImGuiStyle& style = ImGui::GetStyle();
  const bool hasIcon = dialog.Icon() != MessageBoxIcon::kNone;
  const float iconWidth = hasIcon ? kIconSize + kIconGap : 0.0f;
  // Example: a 640-pixel screen with an icon gives 640 - 32 - 46 = 562, so the width is capped at
  // 560.
  const float wrapWidth =
      std::min(kMaxTextWidth, static_cast<float>(width) - 2.0f * kMargin - iconWidth);
  const ImVec2 text = ImGui::CalcTextSize(dialog.TextUtf8().c_str(), nullptr, false,
                                          std::max(wrapWidth, kIconSize));
  float buttonWidth = kMinButtonWidth;
  for (const MessageBoxResult button : dialog.Buttons()) {
    buttonWidth =
        std::max(buttonWidth, ImGui::CalcTextSize(MessageBoxDialog::LabelOf(button).c_str()).x +
                                  4.0f * style.FramePadding.x);
  }
  const float buttonHeight = ImGui::GetFrameHeight() + 2.0f * style.FramePadding.y;
  const float count = static_cast<float>(dialog.Buttons().size());
  // One gap between each pair of buttons: two 88-pixel buttons give 2*88 + 12 = 188.
  const float buttonsWidth = count * buttonWidth + (count - 1.0f) * kButtonGap;
  const float captionWidth = ImGui::CalcTextSize(dialog.CaptionUtf8().c_str()).x;
  // A text taller than the screen is clipped (standard error has the whole of it), so that the
  // buttons stay on the screen; a caption wider than it is clipped by the title bar.
  const float chrome = ImGui::GetFrameHeight() + 2.0f * kMargin + kSectionGap + buttonHeight;
  const float textHeight = std::max(0.0f, std::min(text.y, static_cast<float>(height) - chrome));
  const float bodyHeight = std::max(hasIcon ? kIconSize : 0.0f, textHeight);
  // Never less than the button row, so the buttons are not squeezed even on a narrow screen.
  const float widest = std::max(buttonsWidth, static_cast<float>(width) - 2.0f * kMargin);
  const float innerWidth = std::min(std::max({iconWidth + text.x, buttonsWidth, captionWidth}), widest);
  // Rounded up so that the measured content fits inside the whole pixels of the window.
  width_ = static_cast<int>(std::ceil(innerWidth + 2.0f * kMargin));
  height_ = static_cast<int>(std::ceil(ImGui::GetFrameHeight() + kMargin + bodyHeight +
                                       kSectionGap + buttonHeight + kMargin));

  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f),
                          ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width_), static_cast<float>(height_)),
                           ImGuiCond_Always);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMargin, kMargin));
  // Opaque: the game screen must not show through the text.
  ImVec4 background = style.Colors[ImGuiCol_WindowBg];
  background.w = 1.0f;
  ImGui::PushStyleColor(ImGuiCol_WindowBg, background);
  // "###" keeps one window whatever the caption; the title's storage is kept from frame to frame.
  title_.assign(dialog.CaptionUtf8());
  title_ += kWindowId;
  if (ImGui::Begin(title_.c_str(), nullptr, kWindowFlags)) {
    const ImVec2 top = ImGui::GetCursorPos();
    if (hasIcon) {
      DrawIcon(dialog.Icon());
      // A text shorter than the icon is centred against it: text 16 high beside a 32-pixel icon
      // starts 8 pixels lower.
      ImGui::SetCursorPos(ImVec2(top.x + iconWidth, top.y + std::max(0.0f, (kIconSize - textHeight) / 2.0f)));
    }
    const ImVec2 textCorner = ImGui::GetCursorScreenPos();
    ImGui::PushClipRect(textCorner, ImVec2(textCorner.x + wrapWidth, textCorner.y + textHeight), true);
    ImGui::PushTextWrapPos(ImGui::GetCursorPos().x + wrapWidth);
    ImGui::TextUnformatted(dialog.TextUtf8().c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopClipRect();
    // The row of buttons is centred under the widest of text, buttons and caption.
    ImGui::SetCursorPos(ImVec2(top.x + (innerWidth - buttonsWidth) / 2.0f,
                               top.y + bodyHeight + kSectionGap));
    DrawButtons(dialog, buttonWidth, buttonHeight);
  }
  // End is paired with Begin even when Begin returned false; the style pushes are undone only
  // after End because they were made before Begin.
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
  layer_.EndFrame();
}

}  // namespace halcyra
