/*
 * Drives the debug flag viewer. Build lays out the page, makes the form the dialog's handler and
 * fills both grids from start 0. A typed change to EdStart redraws through ShowFlags, while the
 * scroll bar and the page buttons write EdStart through SetText. The form holds references to the
 * game state and the define list, so both must outlive the dialog run. The static helpers turn
 * text and state into what the controls show.
 */
#include "app/TFlagForm.h"

#include <algorithm>
#include <cstdio>

#include "app/DialogTexts.h"
#include "app/FormParts.h"

namespace halcyra {
namespace {

// The leading decimal digits of text as a number, saturating well above any flag number; -1 when
// text does not start with a digit.
int LeadingNumber(std::string_view text) {
  // -1 marks "no number": StartOf clamps it to 0 and MacroValue rejects it.
  if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // Capping at 1000000 keeps number * 10 from overflowing int on a long run of digits. For
    // example, "99999999" stops at 1000000, which callers then clamp or reject.
    number = std::min(number * 10 + (c - '0'), 1000000);
  }
  return number;
}

std::string Formatted(const char* format, int value) {
  char buffer[32];
  // The 32 bytes hold any int in the formats used here; snprintf would cut a longer result rather
  // than overrun.
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

DialogControl ReadOnlyEdit(std::string_view name, std::string_view caption, float width) {
  DialogControl edit = MakeControl(DialogControlKind::kEdit, name, caption);
  edit.readOnly = true;
  edit.width = width;
  return edit;
}

}  // namespace

int TFlagForm::StartOf(std::string_view text) {
  // For example, "2050abc" reads as 2050 and "" reads as -1, which becomes 0. A number past the
  // last flag becomes kFlagCount - 1.
  return std::clamp(LeadingNumber(text), 0, GameState::kFlagCount - 1);
}

std::string TFlagForm::FlagGrid(const GameState& state, int start) {
  // The four spaces stand over the "%4d" row bases, so each "+n" header sits above its column.
  std::string grid = "    ";
  for (int column = 0; column < 10; ++column) grid += Formatted("  +%d", column);
  for (int row = 0; row < kRows; ++row) {
    const int base = start + row * 10;
    // A row whose base is past the last flag is not drawn, and the inner loop stops a final
    // partial row at the last flag.
    if (base >= GameState::kFlagCount) break;
    grid += "\n" + Formatted("%4d", base);
    for (int column = 0; column < 10 && base + column < GameState::kFlagCount; ++column) {
      grid += Formatted("%4d", state.flags[base + column]);
    }
  }
  return grid;
}

std::string TFlagForm::SystemGrid(const GameState& state) {
  std::string grid;
  for (int first = 0; first < GameState::kVariableCount; first += kVariablesPerRow) {
    // With 26 variables and 9 a row, the rows are A..I, J..R and S..Z, and the last row holds 8.
    const int end = std::min(first + kVariablesPerRow, GameState::kVariableCount);
    std::string letters;
    std::string values;
    for (int index = first; index < end; ++index) {
      // Padded to the width of a value, so that each letter stands over its value.
      letters += "    " + Formatted("   %c", 'A' + index);
      // Index 5 is F.
      values += index == 'F' - 'A' ? std::string(" XXXXXXX")
                                   : " " + Formatted("%7d", state.variables[index]);
    }
    // The newline goes only between rows, so the text neither starts nor ends with one.
    grid += (grid.empty() ? "" : "\n") + letters + "\n" + values;
  }
  return grid;
}

int TFlagForm::MovedStart(int start, int direction) {
  // For example, 1950 moved forward gives 2050, which is clamped to 2000, and 50 moved back gives
  // -50, which is clamped to 0.
  return std::clamp(start + direction * kPageStep, 0, kLastPageStart);
}

std::string TFlagForm::MacroValue(const GameState& state, std::string_view definition) {
  // Only a definition of 'F' followed by digits gives a value. "F12" reads flag 12, while "F" or
  // "Fx" yields -1 and so an empty value.
  if (definition.empty() || definition[0] != 'F') return "";
  const int flag = LeadingNumber(definition.substr(1));
  if (flag < 0 || flag >= GameState::kFlagCount) return "";
  return std::to_string(state.flags[flag]);
}

void TFlagForm::Build(Dialog& dialog) {
  dialog.caption = Tr(dialog_texts::kFlagCaption);
  DialogControl start = MakeControl(DialogControlKind::kEdit, kStart);
  start.text = "0";
  start.maxBytes = 5;
  start.width = 80.0f;
  DialogControl prev = MakeControl(DialogControlKind::kButton, kPrev, "-100");
  prev.sameLine = true;
  DialogControl next = MakeControl(DialogControlKind::kButton, kNext, "+100");
  next.sameLine = true;
  DialogControl scroll = MakeControl(DialogControlKind::kTrackBar, kScroll, "Scroll");
  // Each step of the bar is one row of ten flags. ShowFlags sets it to start / 10, and OnChange
  // turns it back into value * 10.
  scroll.maximum = (GameState::kFlagCount - 1) / 10;
  DialogControl flags = MakeControl(DialogControlKind::kLabel, kFlagGrid);
  DialogControl system = MakeControl(DialogControlKind::kLabel, kSystemGrid);
  DialogControl macro = MakeControl(DialogControlKind::kGroupBox, "GbMacro", "Macro");
  DialogControl name = MakeControl(DialogControlKind::kEdit, kMacro);
  name.width = 160.0f;
  DialogControl value = ReadOnlyEdit(kValue, "", 80.0f);
  value.sameLine = true;
  macro.children = {name, ReadOnlyEdit(kDefine, "", 400.0f), value};
  DialogPage page;
  page.name = "TsFlag";
  page.controls = {start, prev, next, scroll, flags, system, macro};
  dialog.pages = {page};
  dialog.buttons = {MakeControl(DialogControlKind::kButton, kClose, Tr(dialog_texts::kClose))};
  dialog.defaultButton = kClose;
  dialog.cancelButton = kClose;
  dialog.SetHandler(this);
  ShowFlags(dialog);
}

void TFlagForm::Run(Platform& platform, PlatformEvents& sink, const GameState& state,
                    CList& defines) {
  // The form lives on the stack only while RunDialog runs, so the handler pointer Build registered
  // is valid only for that run.
  TFlagForm form(state, defines);
  Dialog dialog;
  form.Build(dialog);
  platform.RunDialog(dialog, sink);
}

void TFlagForm::ShowFlags(Dialog& dialog) {
  const int start = StartOf(dialog.Find(kStart)->text);
  dialog.Find(kFlagGrid)->caption = FlagGrid(state_, start);
  dialog.Find(kScroll)->value = start / 10;
  dialog.Find(kSystemGrid)->caption = SystemGrid(state_);
}

void TFlagForm::LookUpMacro(Dialog& dialog, const std::string& name) {
  // An empty name is not looked up at all.
  const char* definition = name.empty() ? nullptr : defines_.Find(name, true);
  // No definition gives empty text, which clears both the definition field and the value field.
  const std::string text = definition != nullptr ? definition : "";
  dialog.Find(kDefine)->text = text;
  dialog.Find(kValue)->text = MacroValue(state_, text);
}

void TFlagForm::OnChange(Dialog& dialog, DialogControl& control) {
  if (control.name == kStart) return ShowFlags(dialog);
  if (control.name == kScroll) {
    // The scroll bar does not redraw the grids itself; it rewrites EdStart to its row's first
    // flag.
    dialog.SetText(kStart, std::to_string(control.value * 10));
    return;
  }
  if (control.name == kMacro) LookUpMacro(dialog, control.text);
}

bool TFlagForm::OnButton(Dialog& dialog, const std::string& button) {
  // Only the page buttons are handled here. They answer false, while every other button, BtClose
  // among them, answers true.
  if (button != kPrev && button != kNext) return true;
  // Starts from the page EdStart shows now; for example, "37" with BtNext gives 137.
  const int start = MovedStart(StartOf(dialog.Find(kStart)->text), button == kNext ? 1 : -1);
  dialog.SetText(kStart, std::to_string(start));
  return false;
}

}  // namespace halcyra
