/*
 * Turns the settings' comma-separated key lists into a vector of chords per action, and answers
 * which action a pressed chord triggers. The constructor runs Take once for each action; Take
 * splits the list at commas, trims each item and parses it with ParseChord, and each item that
 * fails becomes a line in problems_. ActionOf searches the actions in enum order, so a chord
 * listed for two actions triggers the earlier one. KeysText renders an action's chords for the
 * keyboard help.
 */
#include "app/KeyMap.h"

#include "platform/Platform.h"
#include "platform/window/KeyNames.h"

namespace halcyra {
namespace {

constexpr char kShiftPrefix[] = "Shift+";
constexpr char kAltPrefix[] = "Alt+";
constexpr char kOr[] = "\x81^";    // ／
constexpr char kPlus[] = "\x81{";  // ＋

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

std::string Bracketed(std::string_view name) { return "[" + std::string(name) + "]"; }

}  // namespace

std::optional<KeyChord> KeyMap::ParseChord(std::string_view text) {
  KeyChord chord;
  text = Trimmed(text);
  // Looping lets the prefixes come in any order or repeat: for "Alt+Shift+F2" the first pass takes
  // only Alt, the second only Shift, and the third neither, leaving "F2".
  for (bool more = true; more;) {
    const bool shift = TakePrefix(text, kShiftPrefix);
    const bool alt = TakePrefix(text, kAltPrefix);
    chord.shift = chord.shift || shift;
    chord.alt = chord.alt || alt;
    more = shift || alt;
  }
  // Prefixes are matched case-sensitively and with no space after the plus, so "shift+F2" is
  // passed whole to KeyFromName as a key name.
  chord.key = KeyFromName(text);
  // A modifier alone would be pressed with every key it leads.
  if (chord.key == kKeyNone || chord.key == kKeyShift || chord.key == kKeyAlt || chord.key == kKeyCtrl) {
    return std::nullopt;
  }
  return chord;
}

KeyMap::KeyMap(const Settings::KeyMap& lists) {
  Take(KeyAction::kMenu, "Menu", lists.menu);
  Take(KeyAction::kSave, "Save", lists.save);
  Take(KeyAction::kLoad, "Load", lists.load);
  Take(KeyAction::kQuickSave, "QuickSave", lists.quickSave);
  Take(KeyAction::kQuickLoad, "QuickLoad", lists.quickLoad);
  Take(KeyAction::kBacklog, "Backlog", lists.backlog);
  Take(KeyAction::kAuto, "Auto", lists.autoMode);
  Take(KeyAction::kSkip, "Skip", lists.skipMode);
  Take(KeyAction::kHideWindow, "HideWindow", lists.hideWindow);
  Take(KeyAction::kScreenshot, "Screenshot", lists.screenshot);
  Take(KeyAction::kFullScreen, "FullScreen", lists.fullScreen);
  Take(KeyAction::kOptions, "Options", lists.options);
  Take(KeyAction::kKeyHelp, "KeyHelp", lists.keyHelp);
}

void KeyMap::Take(KeyAction action, const char* settingName, const std::string& list) {
  std::vector<KeyChord>& chords = chords_[static_cast<std::size_t>(action)];
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = Trimmed(rest.substr(0, comma));
    // For "F2, ,Alt+Enter", the middle item trims to empty and is skipped, which gives two chords
    // and no problem line.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (item.empty()) continue;
    if (const std::optional<KeyChord> chord = ParseChord(item)) {
      chords.push_back(*chord);
    } else {
      problems_.push_back(std::string("KeyMap/") + settingName + ": no key is named " + std::string(item));
    }
  }
}

std::optional<KeyAction> KeyMap::ActionOf(int key, bool shift, bool alt) const {
  const KeyChord pressed{key, shift, alt};
  for (int action = 0; action < kKeyActionCount; ++action) {
    for (const KeyChord& chord : chords_[static_cast<std::size_t>(action)]) {
      if (chord == pressed) return static_cast<KeyAction>(action);
    }
  }
  return std::nullopt;
}

std::string KeyMap::KeysText(KeyAction action) const {
  std::string text;
  for (const KeyChord& chord : Chords(action)) {
    // The separator goes only between chords, so a single chord has none and an action with no
    // chords gives an empty string.
    if (!text.empty()) text += kOr;
    if (chord.shift) text += Bracketed("Shift") + kPlus;
    if (chord.alt) text += Bracketed("Alt") + kPlus;
    text += Bracketed(NameOfKey(chord.key));
  }
  return text;
}

}  // namespace halcyra
