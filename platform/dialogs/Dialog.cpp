/*
 * Carries out the lookups and player operations of a Dialog. Controls are found by name with a
 * depth-first search through the pages, their group boxes' children and then the button row, so
 * when names repeat the first match wins. Each operation checks that the control exists, has the
 * right kind and is live, then normalises the value. A real change is reported through Changed,
 * which calls the handler's OnChange. SetItem and Type build their input and pass it through
 * SetValue and SetText, so those checks apply to them too.
 */
#include "platform/dialogs/Dialog.h"

#include <algorithm>

namespace halcyra {
namespace {

// Pre-order: a control is compared before its children, and an earlier sibling's whole subtree
// before a later sibling.
template <typename Control>
Control* FindIn(std::vector<Control>& controls, std::string_view name) {
  for (Control& control : controls) {
    if (control.name == name) return &control;
    if (Control* inner = FindIn(control.children, name)) return inner;
  }
  return nullptr;
}

// Whether the control of that name lies in controls and every step down to it is shown and
// enabled; nothing when it is not there.
std::optional<bool> LiveIn(const std::vector<DialogControl>& controls, std::string_view name) {
  for (const DialogControl& control : controls) {
    const bool live = control.visible && control.enabled;
    if (control.name == name) return live;
    if (const std::optional<bool> inner = LiveIn(control.children, name)) return live && *inner;
  }
  return std::nullopt;
}

// The kinds whose value indexes items; SetItem accepts only these.
bool HasItems(DialogControlKind kind) {
  return kind == DialogControlKind::kRadioGroup || kind == DialogControlKind::kList ||
         kind == DialogControlKind::kCombo;
}

// Appends caption, text and items of every control, depth-first, with no separator between them.
void AddTexts(const std::vector<DialogControl>& controls, std::string& texts) {
  for (const DialogControl& control : controls) {
    texts += control.caption;
    texts += control.text;
    for (const std::string& item : control.items) texts += item;
    AddTexts(control.children, texts);
  }
}

}  // namespace

// When reversed, the value is mirrored within the range: with minimum 0 and maximum 100, value 30
// stands at 70 and 70 maps back to 30, so one function serves both directions.
int TrackBarPosition(const DialogControl& bar, int value) {
  return bar.reversed ? bar.minimum + bar.maximum - value : value;
}

// Integer arithmetic: value 20, unitScale 100, unitOffset 0 and unit "ms" give "2000 ms"; an empty
// unit leaves only the number.
std::string TrackBarValueText(const DialogControl& bar) {
  const std::string number = std::to_string(bar.value * bar.unitScale + bar.unitOffset);
  return bar.unit.empty() ? number : number + " " + bar.unit;
}

// Pages are searched in order before the buttons, so a page control hides a button of the same
// name.
DialogControl* Dialog::Find(std::string_view name) {
  for (DialogPage& page : pages) {
    if (DialogControl* control = FindIn(page.controls, name)) return control;
  }
  return FindIn(buttons, name);
}

const DialogControl* Dialog::Find(std::string_view name) const {
  return const_cast<Dialog*>(this)->Find(name);
}

DialogPage* Dialog::FindPage(std::string_view name) {
  for (DialogPage& page : pages) {
    if (page.name == name) return &page;
  }
  return nullptr;
}

// The first page that holds the name decides, and only while that page is visible and current. A
// name on no page falls to the buttons, which ignore the page; an unknown name is false.
bool Dialog::IsLive(std::string_view name) const {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::optional<bool> live = LiveIn(pages[i].controls, name);
    if (live) return *live && pages[i].visible && static_cast<int>(i) == currentPage_;
  }
  return LiveIn(buttons, name).value_or(false);
}

// Keeps the current page when it is in range and visible; otherwise takes the first visible page,
// or 0 when none is visible or there are no pages.
void Dialog::KeepPageVisible() {
  if (currentPage_ >= 0 && static_cast<std::size_t>(currentPage_) < pages.size() &&
      pages[static_cast<std::size_t>(currentPage_)].visible) {
    return;
  }
  const auto shown = std::find_if(pages.begin(), pages.end(),
                                  [](const DialogPage& page) { return page.visible; });
  currentPage_ = shown == pages.end() ? 0 : static_cast<int>(shown - pages.begin());
}

bool Dialog::SelectPage(std::string_view name) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].name == name && pages[i].visible) {
      currentPage_ = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// Always true, so the operations can return its result after a real change.
bool Dialog::Changed(DialogControl& control) {
  if (handler_ != nullptr) handler_->OnChange(*this, control);
  return true;
}

bool Dialog::SetValue(std::string_view name, int value) {
  DialogControl* control = Find(name);
  if (control == nullptr || !IsLive(name)) return false;
  // Check boxes turn any nonzero value into 1 and track bars clamp (5 in 0..3 gives 3). The
  // indexed kinds refuse rather than clamp a value outside -1..items.size()-1, and other kinds
  // take no value.
  switch (control->kind) {
    case DialogControlKind::kCheckBox: value = value != 0 ? 1 : 0; break;
    case DialogControlKind::kTrackBar:
      value = std::clamp(value, control->minimum, control->maximum);
      break;
    case DialogControlKind::kRadioGroup:
    case DialogControlKind::kList:
    case DialogControlKind::kCombo:
      if (value < -1 || value >= static_cast<int>(control->items.size())) return false;
      break;
    default: return false;
  }
  // Setting the value it already has succeeds without calling OnChange.
  if (control->value == value) return true;
  control->value = value;
  return Changed(*control);
}

// Only the kind is checked here; liveness is left to SetValue. When items repeat, the first equal
// one is chosen.
bool Dialog::SetItem(std::string_view name, std::string_view item) {
  const DialogControl* control = Find(name);
  if (control == nullptr || !HasItems(control->kind)) return false;
  const auto found = std::find(control->items.begin(), control->items.end(), item);
  if (found == control->items.end()) return false;
  return SetValue(name, static_cast<int>(found - control->items.begin()));
}

bool Dialog::SetText(std::string_view name, std::string_view text, int caretByte) {
  DialogControl* control = Find(name);
  if (control == nullptr || control->kind != DialogControlKind::kEdit || control->readOnly ||
      !IsLive(name)) {
    return false;
  }
  control->text.assign(text);
  const int length = static_cast<int>(control->text.size());
  // A negative caretByte puts the caret at the end; 20 in a 12-byte text becomes 12.
  control->caret = caretByte < 0 ? length : std::min(caretByte, length);
  // The handler filters the whole text before the maxBytes cut, and the caret is clamped again
  // afterwards, since both steps can shorten the text under it; a negative maxBytes counts as 0.
  if (handler_ != nullptr) handler_->FilterEdit(*this, *control);
  control->text.resize(
      CutShiftJis(control->text, static_cast<std::size_t>(std::max(control->maxBytes, 0))).size());
  control->caret = std::clamp(control->caret, 0, static_cast<int>(control->text.size()));
  // OnChange is called even when text and caret end up as before, unlike SetValue.
  return Changed(*control);
}

// Inserts at the caret, clamped into the text, and puts the caret after the insertion: caret 3 in
// "abcdef" typing "XY" gives "abcXYdef" with caret 5. Read-only and liveness are checked by
// SetText.
bool Dialog::Type(std::string_view name, std::string_view text) {
  const DialogControl* control = Find(name);
  if (control == nullptr || control->kind != DialogControlKind::kEdit) return false;
  const std::size_t caret =
      std::min(static_cast<std::size_t>(std::max(control->caret, 0)), control->text.size());
  std::string typed = control->text;
  typed.insert(caret, text);
  return SetText(name, typed, static_cast<int>(caret + text.size()));
}

bool Dialog::Press(std::string_view name) {
  const DialogControl* control = Find(name);
  if (control == nullptr || control->kind != DialogControlKind::kButton || !IsLive(name)) {
    return false;
  }
  const std::string pressed(name);
  // Without a handler every press closes; with one, only when OnButton returns true. Either way
  // the press itself succeeded.
  if (handler_ == nullptr || handler_->OnButton(*this, pressed)) Close(pressed);
  return true;
}

std::string Dialog::AllTexts() const {
  std::string texts = caption;
  for (const DialogPage& page : pages) {
    texts += page.caption;
    AddTexts(page.controls, texts);
  }
  AddTexts(buttons, texts);
  return texts;
}

}  // namespace halcyra
