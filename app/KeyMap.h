// The player's keys for the actions that have one, read from the settings' [KeyMap] lists
// (config/Settings.h): each action has any number of keys, each key with or without Shift or Alt.
// Enter and Space (advance), Escape (cancel), the arrows and Ctrl (skip while held) are fixed
// and not part of the map.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/Settings.h"

namespace halcyra {

enum class KeyAction : int {
  kMenu,
  kSave,
  kLoad,
  kQuickSave,
  kQuickLoad,
  kBacklog,
  kAuto,
  kSkip,
  kHideWindow,
  kScreenshot,
  kFullScreen,
  kOptions,
  kKeyHelp,
};
inline constexpr int kKeyActionCount = static_cast<int>(KeyAction::kKeyHelp) + 1;

struct KeyChord {
  int key = 0;
  bool shift = false;
  bool alt = false;
  bool operator==(const KeyChord&) const = default;
};

class KeyMap {
 public:
  // Takes each action's list; a name no key has is left out and told in Problems().
  explicit KeyMap(const Settings::KeyMap& lists);

  // The action of a key pressed with these modifiers (they must match exactly), if any.
  std::optional<KeyAction> ActionOf(int key, bool shift, bool alt) const;
  // The action's keys as the keyboard help shows them: "[F11]／[Alt]＋[Enter]" (Shift-JIS);
  // empty for an action without a key.
  std::string KeysText(KeyAction action) const;
  const std::vector<KeyChord>& Chords(KeyAction action) const {
    return chords_[static_cast<std::size_t>(action)];
  }
  // "KeyMap/Save: no key is named Foo", one a name that was left out.
  const std::vector<std::string>& Problems() const { return problems_; }

  // One key with its modifiers ("Shift+F2", "Alt+Enter", "A"); nothing for a name no key has.
  static std::optional<KeyChord> ParseChord(std::string_view text);

 private:
  void Take(KeyAction action, const char* settingName, const std::string& list);

  std::array<std::vector<KeyChord>, kKeyActionCount> chords_;
  std::vector<std::string> problems_;
};

}  // namespace halcyra
