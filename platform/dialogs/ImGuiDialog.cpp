#include "platform/dialogs/ImGuiDialog.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text/ShiftJis.h"
#include "platform/text/ShownText.h"

namespace halcyra {
namespace {

constexpr char kWindowId[] = "###dialog";
constexpr float kMinLabelColumn = 120.0f;  // captions left of track bars, edits, lists and combos
constexpr float kLabelGap = 16.0f;
constexpr float kFieldWidth = 220.0f;
constexpr float kMinSliderWidth = 60.0f;
constexpr float kMinButtonWidth = 96.0f;
constexpr float kButtonGap = 10.0f;
constexpr float kGroupPadding = 8.0f;
constexpr float kFocusBorder = 2.0f;
constexpr float kPageListWidth = 140.0f;
constexpr ImGuiWindowFlags kWindowFlags =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoResize;

// What an edit's change callback needs to hand the text to the dialog.
struct EditContext {
  Dialog* dialog;
  DialogControl* control;
};

// A read-only field shows what the engine holds (a statement, a name from the settings file)
// up to this many bytes; an editable one what its form accepts.
constexpr std::size_t kReadOnlyFieldBytes = 8192;

std::string Label(const std::string& shiftJis, const std::string& name) {
  return ShownText::Box(shiftJis) + "##" + name;
}

// A Shift-JIS byte never becomes more than three bytes of UTF-8: an editable field's buffer
// holds every text its form accepts.
std::size_t FieldCapacity(const DialogControl& control) {
  const std::size_t accepted = static_cast<std::size_t>(std::max(control.maxBytes, 0)) * 3;
  return control.readOnly ? std::max(accepted, kReadOnlyFieldBytes) : accepted;
}

// What an edit field shows: its text made safe and cut to fit the field's buffer.
std::string FieldText(const DialogControl& control) {
  return ShownText(control.text, ShownText::Bytes(FieldCapacity(control), control.multiLine)).Utf8();
}

// The edit's text went through the dialog, whose form may have changed it (removed characters,
// cut it short): the field shows the result with the caret where the form left it.
int OnEditChanged(ImGuiInputTextCallbackData* data) {
  auto* context = static_cast<EditContext*>(data->UserData);
  const std::string typed(data->Buf, static_cast<std::size_t>(data->BufTextLen));
  const int caret = static_cast<int>(
      Utf8ToShiftJis(std::string_view(data->Buf, static_cast<std::size_t>(data->CursorPos))).size());
  context->dialog->SetText(context->control->name, Utf8ToShiftJis(typed), caret);
  const DialogControl& control = *context->control;
  const std::string shown = FieldText(control);
  if (shown != typed) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, shown.c_str(), shown.c_str() + std::min<std::size_t>(
                                                          shown.size(), static_cast<std::size_t>(data->BufSize - 1)));
  }
  data->CursorPos = static_cast<int>(std::min(
      ShownText(std::string_view(control.text).substr(0, static_cast<std::size_t>(control.caret)),
                ShownText::Bytes(FieldCapacity(control), control.multiLine))
          .Utf8()
          .size(),
      static_cast<std::size_t>(data->BufTextLen)));
  data->SelectionStart = data->SelectionEnd = data->CursorPos;
  return 0;
}

bool HasFieldCaption(const DialogControl& control) {
  switch (control.kind) {
    case DialogControlKind::kTrackBar:
    case DialogControlKind::kEdit:
    case DialogControlKind::kList:
    case DialogControlKind::kCombo: return !control.caption.empty() && !control.sameLine;
    default: return false;
  }
}

// Where the fields of a list of controls start: right of the widest of their captions, and of the
// check boxes that have a field beside them (a sound's switch and its volume).
float LabelColumnOf(const std::vector<DialogControl>& controls) {
  float widest = 0.0f;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const DialogControl& control = controls[i];
    if (!control.visible) continue;
    const float text = ImGui::CalcTextSize(ShownText::Box(control.caption).c_str()).x;
    if (HasFieldCaption(control)) widest = std::max(widest, text);
    const bool fieldBeside = i + 1 < controls.size() && controls[i + 1].sameLine;
    if (control.kind == DialogControlKind::kCheckBox && fieldBeside) {
      widest = std::max(widest, text + ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x);
    }
  }
  return std::max(kMinLabelColumn, widest + kLabelGap);
}

float ButtonWidth(const DialogControl& button) {
  return std::max(kMinButtonWidth, ImGui::CalcTextSize(ShownText::Box(button.caption).c_str()).x +
                                       4.0f * ImGui::GetStyle().FramePadding.x);
}

float FieldWidth(const DialogControl& control) {
  return control.width > 0.0f ? control.width : kFieldWidth;
}

}  // namespace

// The main font holds every text; a label drawn in a face of its own (a preview) gets that face.
bool ImGuiDialog::Prepare(const Dialog& dialog) {
  const ShownText::Limits every{true, std::string::npos, std::string::npos};
  if (!layer_.Cover(ShownText(dialog.AllTexts(), every).Utf8() + ShownText::kEllipsis)) return false;
  const DialogControl* preview = nullptr;
  const auto findPreview = [&preview](const std::vector<DialogControl>& controls, const auto& self) -> void {
    for (const DialogControl& control : controls) {
      if (!control.face.empty() && control.visible) preview = &control;
      self(control.children, self);
    }
  };
  for (const DialogPage& page : dialog.pages) findPreview(page.controls, findPreview);
  return preview == nullptr || layer_.CoverPreview(preview->face, ShownText::Box(preview->caption));
}

// The caption left of a field, in the column of its list so that the fields line up.
void ImGuiDialog::FieldCaption(const DialogControl& control) const {
  if (control.caption.empty()) return;
  const float start = ImGui::GetCursorPosX();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(ShownText::Box(control.caption).c_str());
  ImGui::SameLine();
  if (!control.sameLine) ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), start + labelColumn_));
}

void ImGuiDialog::DrawEdit(Dialog& dialog, DialogControl& control) {
  FieldCaption(control);
  std::string buffer = FieldText(control);
  buffer.resize(FieldCapacity(control) + 1);
  EditContext context{&dialog, &control};
  const std::string id = "##" + control.name;
  if (control.multiLine) {
    const float lines = static_cast<float>(std::max(control.rows, 3));
    ImGui::InputTextMultiline(
        id.c_str(), buffer.data(), buffer.size(),
        ImVec2(control.width > 0.0f ? control.width : -1.0f, lines * ImGui::GetTextLineHeight() + 8.0f),
        control.readOnly ? ImGuiInputTextFlags_ReadOnly : ImGuiInputTextFlags_CallbackEdit,
        control.readOnly ? nullptr : OnEditChanged, &context);
  } else {
    ImGui::SetNextItemWidth(FieldWidth(control));
    ImGui::InputText(id.c_str(), buffer.data(), buffer.size(),
                     control.readOnly ? ImGuiInputTextFlags_ReadOnly : ImGuiInputTextFlags_CallbackEdit,
                     control.readOnly ? nullptr : OnEditChanged, &context);
  }
  NoteTabStop(true);
  if (firstFrame_ && !editFocused_ && !control.readOnly && !tabStops_.empty() &&
      tabStops_.back().id == ImGui::GetItemID()) {
    editFocused_ = true;
    Focus(tabStops_.back());
  }
}

void ImGuiDialog::DrawItems(Dialog& dialog, DialogControl& control) {
  if (control.kind == DialogControlKind::kRadioGroup) {
    if (!control.caption.empty()) ImGui::TextUnformatted(ShownText::Box(control.caption).c_str());
    const int columns = std::max(control.columns, 1);
    for (std::size_t i = 0; i < control.items.size(); ++i) {
      if (i % static_cast<std::size_t>(columns) != 0) ImGui::SameLine();
      const int index = static_cast<int>(i);
      if (ImGui::RadioButton(Label(control.items[i], control.name + std::to_string(i)).c_str(),
                             control.value == index)) {
        dialog.SetValue(control.name, index);
      }
      // The group is one stop, at its chosen item; the arrows move within it.
      if (index == std::max(control.value, 0)) NoteTabStop(false);
    }
    return;
  }
  FieldCaption(control);
  const std::string id = "##" + control.name;
  const bool list = control.kind == DialogControlKind::kList;
  if (!list) AddTabStop(ImGui::GetID(id.c_str()), false);
  const bool open =
      list ? ImGui::BeginListBox(id.c_str(),
                                 ImVec2(FieldWidth(control),
                                        static_cast<float>(std::max(control.rows, 3)) *
                                                ImGui::GetTextLineHeightWithSpacing() + 4.0f))
           : (ImGui::SetNextItemWidth(FieldWidth(control)),
              ImGui::BeginCombo(id.c_str(),
                                control.value >= 0 && static_cast<std::size_t>(control.value) < control.items.size()
                                    ? ShownText::Line(control.items[static_cast<std::size_t>(control.value)]).c_str()
                                    : ""));
  if (!open) return;
  for (std::size_t i = 0; i < control.items.size(); ++i) {
    const int index = static_cast<int>(i);
    if (ImGui::Selectable(Label(control.items[i], control.name + std::to_string(i)).c_str(),
                          control.value == index)) {
      dialog.SetValue(control.name, index);
    }
    if (list && index == std::max(control.value, 0)) NoteTabStop(false);
  }
  if (list) {
    ImGui::EndListBox();
  } else {
    ImGui::EndCombo();
  }
}

void ImGuiDialog::DrawControl(Dialog& dialog, DialogControl& control) {
  switch (control.kind) {
    case DialogControlKind::kLabel: {
      ImFont* face = control.face.empty() ? nullptr : layer_.PreviewFont();
      if (face != nullptr) ImGui::PushFont(face);
      ImGui::TextUnformatted(ShownText::Box(control.caption).c_str());
      if (face != nullptr) ImGui::PopFont();
      return;
    }
    case DialogControlKind::kCheckBox: {
      bool on = control.value != 0;
      if (ImGui::Checkbox(Label(control.caption, control.name).c_str(), &on)) {
        dialog.SetValue(control.name, on ? 1 : 0);
      }
      NoteTabStop(false);
      return;
    }
    case DialogControlKind::kTrackBar: {
      FieldCaption(control);
      int position = TrackBarPosition(control, control.value);
      const std::string shownUtf8 = ShownText::Box(TrackBarValueText(control));
      // The bar gives up width so that its value fits beside it inside the page.
      const float valueWidth = ImGui::CalcTextSize(shownUtf8.c_str()).x + ImGui::GetStyle().ItemSpacing.x;
      ImGui::SetNextItemWidth(std::max(kMinSliderWidth, std::min(FieldWidth(control),
                                                                 ImGui::GetContentRegionAvail().x - valueWidth)));
      // The value stands beside the bar, with its unit, where the knob cannot cover it; inside
      // the bar too while the keyboard is on it, where a number typed replaces it.
      const std::string id = "##" + control.name;
      const ImGuiID slider = ImGui::GetID(id.c_str());
      const ImGuiContext& context = *GImGui;
      const bool typing = ImGui::GetActiveID() == slider || context.NavId == slider ||
                          context.NavActivateId == slider || context.NavNextActivateId == slider;
      // A number typed goes in as the bar's own position, so a reversed bar shows none.
      const char* typed = typing && !control.reversed ? "%d" : "";
      if (ImGui::SliderInt(id.c_str(), &position, control.minimum, control.maximum, typed)) {
        dialog.SetValue(control.name, TrackBarPosition(control, position));
      }
      NoteTabStop(true);
      ImGui::SameLine();
      ImGui::TextUnformatted(shownUtf8.c_str());
      return;
    }
    case DialogControlKind::kEdit: return DrawEdit(dialog, control);
    case DialogControlKind::kRadioGroup:
    case DialogControlKind::kList:
    case DialogControlKind::kCombo: return DrawItems(dialog, control);
    case DialogControlKind::kButton:
      if (ImGui::Button(Label(control.caption, control.name).c_str())) presses_.push_back(control.name);
      NoteTabStop(false);
      return;
    case DialogControlKind::kGroupBox: {
      // A frame drawn around the group once its contents are laid out.
      ImDrawList* drawList = ImGui::GetWindowDrawList();
      const ImVec2 top = ImGui::GetCursorScreenPos();
      const std::string caption = ShownText::Box(control.caption);
      ImGui::BeginGroup();
      ImGui::TextUnformatted(caption.c_str());
      ImGui::Indent(kGroupPadding);
      DrawControls(dialog, control.children);
      ImGui::Unindent(kGroupPadding);
      ImGui::EndGroup();
      const ImVec2 bottom = ImGui::GetItemRectMax();
      const float left = std::floor(top.x - 4.0f);
      const float right = std::floor(bottom.x + kGroupPadding);
      const float upper = std::floor(top.y + ImGui::GetTextLineHeight() / 2.0f);
      const float lower = std::floor(bottom.y + 4.0f);
      const float captionEnd =
          std::min(right, std::floor(top.x + ImGui::CalcTextSize(caption.c_str()).x + 4.0f));
      const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Border);
      // One-pixel edges on whole pixels, so that they are as sharp as the old frame; the top one
      // breaks for the caption, which it would otherwise strike through.
      drawList->AddRectFilled(ImVec2(left, upper), ImVec2(left + 3.0f, upper + 1.0f), colour);
      drawList->AddRectFilled(ImVec2(captionEnd, upper), ImVec2(right + 1.0f, upper + 1.0f),
                              colour);
      drawList->AddRectFilled(ImVec2(left, upper), ImVec2(left + 1.0f, lower + 1.0f), colour);
      drawList->AddRectFilled(ImVec2(right, upper), ImVec2(right + 1.0f, lower + 1.0f), colour);
      drawList->AddRectFilled(ImVec2(left, lower), ImVec2(right + 1.0f, lower + 1.0f), colour);
      ImGui::Dummy(ImVec2(0.0f, 4.0f));
      return;
    }
  }
}

void ImGuiDialog::DrawControls(Dialog& dialog, std::vector<DialogControl>& controls) {
  const float outerColumn = labelColumn_;
  labelColumn_ = LabelColumnOf(controls);
  float rowStart = ImGui::GetCursorPosX();
  for (DialogControl& control : controls) {
    if (!control.visible) continue;
    if (control.sameLine) {
      ImGui::SameLine(0.0f, kLabelGap);
      // A field beside a check box starts in the fields' column.
      if (control.caption.empty() && control.kind != DialogControlKind::kButton) {
        ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), rowStart + labelColumn_));
      }
    } else {
      rowStart = ImGui::GetCursorPosX();
    }
    ImGui::PushID(control.name.c_str());
    ImGui::BeginDisabled(!control.enabled);
    DrawControl(dialog, control);
    ImGui::EndDisabled();
    ImGui::PopID();
  }
  labelColumn_ = outerColumn;
}

// More than one page: their captions in a column on the left, the page chosen beside it. A
// dialog of a fixed size scrolls what does not fit; one sized by its contents grows to hold them.
void ImGuiDialog::DrawPages(Dialog& dialog, float bodyHeight) {
  dialog.KeepPageVisible();
  const int current = dialog.CurrentPage();
  const bool fixed = bodyHeight > 0.0f;
  const auto begin = [fixed, bodyHeight](const char* id, float width, bool border) {
    if (fixed) {
      ImGui::BeginChild(id, ImVec2(width, bodyHeight), border);
    } else {
      ImGui::BeginGroup();
    }
  };
  const auto end = [fixed]() {
    if (fixed) {
      ImGui::EndChild();
    } else {
      ImGui::EndGroup();
    }
  };
  if (dialog.pages.size() > 1) {
    // Wide enough for the longest caption with room to spare beside the highlight's edge.
    float listWidth = kPageListWidth;
    for (const DialogPage& page : dialog.pages) {
      if (!page.visible) continue;
      const float caption = ImGui::CalcTextSize(ShownText::Box(page.caption).c_str()).x;
      listWidth = std::max(listWidth, caption + 2.0f * ImGui::GetStyle().WindowPadding.x + 8.0f);
    }
    begin("##pagelist", listWidth, true);
    for (std::size_t i = 0; i < dialog.pages.size(); ++i) {
      const DialogPage& page = dialog.pages[i];
      if (!page.visible) continue;
      const int index = static_cast<int>(i);
      if (ImGui::Selectable(Label(page.caption, page.name).c_str(), index == current)) {
        chosenPage_ = index;
      }
      if (index == current) NoteTabStop(false);
    }
    end();
    ImGui::SameLine();
  }
  begin("##body", 0.0f, false);
  if (current >= 0 && static_cast<std::size_t>(current) < dialog.pages.size()) {
    ImGui::PushID(current);
    DrawControls(dialog, dialog.pages[static_cast<std::size_t>(current)].controls);
    ImGui::PopID();
  }
  end();
}

void ImGuiDialog::DrawButtons(Dialog& dialog) {
  const std::size_t count = static_cast<std::size_t>(std::count_if(
      dialog.buttons.begin(), dialog.buttons.end(), [](const DialogControl& b) { return b.visible; }));
  float total = static_cast<float>(count > 0 ? count - 1 : 0) * kButtonGap;
  for (const DialogControl& button : dialog.buttons) {
    if (button.visible) total += ButtonWidth(button);
  }
  ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(),
                                ImGui::GetWindowContentRegionMax().x - total));
  bool first = true;
  for (DialogControl& button : dialog.buttons) {
    if (!button.visible) continue;
    if (!first) ImGui::SameLine(0.0f, kButtonGap);
    first = false;
    const bool isDefault = button.name == dialog.defaultButton;
    ImGui::PushStyleColor(ImGuiCol_Border, isDefault ? IM_COL32_WHITE : IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, kFocusBorder);
    ImGui::BeginDisabled(!button.enabled);
    if (ImGui::Button(Label(button.caption, button.name).c_str(), ImVec2(ButtonWidth(button), 0.0f))) {
      presses_.push_back(button.name);
    }
    NoteTabStop(false);
    ImGui::EndDisabled();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
  }
}

// The visible page step pages before or after the current one; -1 when there is none.
int ImGuiDialog::NextVisiblePage(const Dialog& dialog, int step) {
  const int count = static_cast<int>(dialog.pages.size());
  for (int page = dialog.CurrentPage() + step; page >= 0 && page < count; page += step) {
    if (dialog.pages[static_cast<std::size_t>(page)].visible) return page;
  }
  return -1;
}

void ImGuiDialog::AddTabStop(unsigned id, bool field) {
  if ((GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0) return;
  tabStops_.push_back({id, ImGui::GetCurrentWindow(), field});
}

void ImGuiDialog::NoteTabStop(bool field) { AddTabStop(ImGui::GetItemID(), field); }

// The stop gets the keyboard's focus, shown as ImGui shows a navigation highlight; a field is
// made ready for typing too (which ImGui does on the next frame).
void ImGuiDialog::Focus(const TabStop& stop) {
  ImGuiContext& context = *GImGui;
  if (context.ActiveId != 0 && context.ActiveId != stop.id) ImGui::ClearActiveID();
  ImGui::FocusWindow(stop.window);
  ImGui::SetFocusID(stop.id, stop.window);
  context.NavDisableHighlight = false;
  context.NavDisableMouseHover = true;
  if (!stop.field) return;
  context.NavNextActivateId = stop.id;
  context.NavNextActivateFlags = ImGuiActivateFlags_PreferInput;
  activationQueued_ = true;
}

// From the control that has the focus (the one being typed in, else the highlighted one) to the
// next stop or the one before, round the end; with no focus yet, to the first or the last.
void ImGuiDialog::MoveFocusOnTab(bool backwards) {
  if (tabStops_.empty()) return;
  const unsigned focused = GImGui->ActiveId != 0 ? GImGui->ActiveId : GImGui->NavId;
  const auto at = std::find_if(tabStops_.begin(), tabStops_.end(),
                               [focused](const TabStop& stop) { return stop.id == focused; });
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(tabStops_.size());
  std::ptrdiff_t next = backwards ? count - 1 : 0;
  if (at != tabStops_.end()) next = ((at - tabStops_.begin()) + (backwards ? count - 1 : 1)) % count;
  Focus(tabStops_[static_cast<std::size_t>(next)]);
}

void ImGuiDialog::LayOutFrame(Dialog& dialog, int width, int height,
                              const ImGuiLayer::FedInput* fed) {
  tabStops_.clear();
  if (fed != nullptr) {
    layer_.BeginFrame(width, height, *fed);
  } else {
    layer_.SetKeyboardNavigation(true);
    layer_.BeginFrame();
  }
  // A key that a field took (Escape leaving it) is the field's alone.
  const bool fieldWasActive = activeAtFrameEnd_;
  const ImGuiStyle& style = ImGui::GetStyle();
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f),
                          ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGuiWindowFlags flags = kWindowFlags;
  if (dialog.width > 0.0f && dialog.height > 0.0f) {
    ImGui::SetNextWindowSize(ImVec2(dialog.width, dialog.height), ImGuiCond_Always);
  } else {
    flags |= ImGuiWindowFlags_AlwaysAutoResize;
  }
  ImVec4 background = style.Colors[ImGuiCol_WindowBg];
  background.w = 1.0f;  // the game screen must not show through the controls
  ImGui::PushStyleColor(ImGuiCol_WindowBg, background);
  title_ = ShownText::Line(dialog.caption) + kWindowId;
  if (ImGui::Begin(title_.c_str(), nullptr, flags)) {
    const float buttonRow = ImGui::GetFrameHeightWithSpacing() + style.ItemSpacing.y;
    const float bodyHeight =
        dialog.height > 0.0f ? std::max(ImGui::GetContentRegionAvail().y - buttonRow, 40.0f) : 0.0f;
    DrawPages(dialog, bodyHeight);
    DrawButtons(dialog);
    if (layer_.TabPressed()) MoveFocusOnTab(layer_.ShiftHeld());
    const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false);
    const bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    if (escape && (fieldWasActive || ImGui::IsAnyItemActive())) {
      ImGui::ClearActiveID();  // the field is left with what it holds; the dialog stays
    } else if (enter && !fieldWasActive && focused && !dialog.defaultButton.empty()) {
      // Outside a field Enter is the default button's, not a way into the field focused.
      ImGui::ClearActiveID();
      presses_.push_back(dialog.defaultButton);
    } else if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && !ImGui::IsAnyItemActive()) {
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) && !dialog.defaultButton.empty()) {
        presses_.push_back(dialog.defaultButton);
      } else if (escape) {
        presses_.push_back(dialog.cancelButton);
      } else if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_PageUp), false)) {
        // Page Up and Page Down (a gamepad's shoulder buttons) turn the pages.
        chosenPage_ = NextVisiblePage(dialog, -1);
      } else if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_PageDown), false)) {
        chosenPage_ = NextVisiblePage(dialog, 1);
      }
    }
  }
  activeAtFrameEnd_ = ImGui::IsAnyItemActive();
  ImGui::End();
  ImGui::PopStyleColor();
  layer_.EndFrame();
  if (fed == nullptr) layer_.SetKeyboardNavigation(false);
  firstFrame_ = false;
}

// A frame that made a field ready for typing is laid out once more with the same input, so that
// the field takes the very next key.
void ImGuiDialog::BuildFrame(Dialog& dialog, int width, int height,
                             const ImGuiLayer::FedInput* fed) {
  presses_.clear();
  chosenPage_ = -1;
  LayOutFrame(dialog, width, height, fed);
  if (activationQueued_) {
    activationQueued_ = false;
    LayOutFrame(dialog, width, height, fed);
  }
  if (chosenPage_ >= 0) dialog.SelectPage(dialog.pages[static_cast<std::size_t>(chosenPage_)].name);
  for (const std::string& pressed : presses_) {
    if (dialog.Answer()) break;
    // The cancel answer needs no button of its own.
    if (pressed == dialog.cancelButton && dialog.Find(pressed) == nullptr) {
      dialog.Cancel();
    } else {
      dialog.Press(pressed);
    }
  }
}

}  // namespace halcyra
