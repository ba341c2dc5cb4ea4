/*
 * Tests KeyMap from text to action: ParseChord reads one chord, a map built from the default
 * Settings::KeyMap binds each action, and lists given in the settings replace an action's
 * defaults, report unreadable names in Problems and come back as display text.
 */
#include "app/KeyMap.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

// Each chord is a key code with Shift and Alt flags; surrounding spaces are trimmed, function keys
// run from F1 to F12 as kKeyF1 plus 0 to 11, letters must be capitals, and a modifier alone, a
// trailing plus or Ctrl is refused.
TEST(KeyMapTest, AChordIsAKeyNameLedByAnyModifiers) {
  const struct {
    const char* text;
    bool parsed;
    KeyChord chord;
  } cases[] = {
      {"A", true, {kKeyA, false, false}},
      {"F11", true, {kKeyF1 + 10, false, false}},
      {" Shift+F2 ", true, {kKeyF2, true, false}},
      {"Alt+Enter", true, {kKeyEnter, false, true}},
      {"Shift+Alt+Tab", true, {kKeyTab, true, true}},
      {"PageUp", true, {kKeyPageUp, false, false}},
      {"F13", false, {}},
      {"F0", false, {}},
      {"a", false, {}},
      {"Shift", false, {}},
      {"Alt+", false, {}},
      {"Ctrl+S", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    const std::optional<KeyChord> chord = KeyMap::ParseChord(c.text);
    EXPECT_EQ(chord.has_value(), c.parsed) << c.text;
    // The chord is compared only when one was both expected and returned, since a has_value
    // mismatch has already failed above.
    if (chord && c.parsed) {
      EXPECT_EQ(*chord, c.chord) << c.text;
    }
  }
}

// Every action the player needs has a key by default, and each key does one thing.
TEST(KeyMapTest, TheDefaultMapGivesEveryActionItsKeys) {
  const KeyMap keys{Settings::KeyMap{}};
  EXPECT_TRUE(keys.Problems().empty());
  // Letter codes count up from kKeyA, so 'S' - 'A' = 18 gives S; F5, F9 and F11 are kKeyF1 plus 4,
  // 8 and 10, and full screen holds two chords, F11 and Alt+Enter.
  const struct {
    int key;
    bool shift;
    bool alt;
    KeyAction action;
  } cases[] = {
      {kKeyA + ('M' - 'A'), false, false, KeyAction::kMenu},
      {kKeyA + ('S' - 'A'), false, false, KeyAction::kSave},
      {kKeyA + ('L' - 'A'), false, false, KeyAction::kLoad},
      {kKeyF1 + 4, false, false, KeyAction::kQuickSave},
      {kKeyF1 + 8, false, false, KeyAction::kQuickLoad},
      {kKeyPageUp, false, false, KeyAction::kBacklog},
      {kKeyA, false, false, KeyAction::kAuto},
      {kKeyTab, false, false, KeyAction::kSkip},
      {kKeyA + ('H' - 'A'), false, false, KeyAction::kHideWindow},
      {kKeyF12, false, false, KeyAction::kScreenshot},
      {kKeyF1 + 10, false, false, KeyAction::kFullScreen},
      {kKeyEnter, false, true, KeyAction::kFullScreen},
      {kKeyA + ('O' - 'A'), false, false, KeyAction::kOptions},
      {kKeyF1, false, false, KeyAction::kKeyHelp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keys.ActionOf(c.key, c.shift, c.alt), c.action) << c.key;
  }
  // The modifiers must match: Shift+A, plain Enter and Shift+Tab are not in the map.
  EXPECT_FALSE(keys.ActionOf(kKeyA, true, false));
  EXPECT_FALSE(keys.ActionOf(kKeyEnter, false, false));
  EXPECT_FALSE(keys.ActionOf(kKeyTab, true, false));
}

TEST(KeyMapTest, TheSettingsRemapAnActionAndNameWhatTheyCannotRead) {
  Settings::KeyMap lists;
  // A list is comma separated with spaces allowed and replaces the default, which is why plain S
  // stops saving and an empty auto list leaves A unbound.
  lists.save = "F2, Shift+S";
  lists.autoMode = "";
  // The unreadable Menu is reported and skipped, while M in the same list is still bound.
  lists.menu = "Menu,M";
  const KeyMap keys{lists};
  EXPECT_EQ(keys.ActionOf(kKeyF2, false, false), KeyAction::kSave);
  EXPECT_EQ(keys.ActionOf(kKeyA + ('S' - 'A'), true, false), KeyAction::kSave);
  EXPECT_FALSE(keys.ActionOf(kKeyA + ('S' - 'A'), false, false));
  EXPECT_FALSE(keys.ActionOf(kKeyA, false, false));
  EXPECT_TRUE(keys.Chords(KeyAction::kAuto).empty());
  EXPECT_EQ(keys.ActionOf(kKeyA + ('M' - 'A'), false, false), KeyAction::kMenu);
  ASSERT_EQ(keys.Problems().size(), 1u);
  EXPECT_EQ(keys.Problems()[0], "KeyMap/Menu: no key is named Menu");
  // Each key is bracketed, the keys within a chord joined by a full-width plus and the chords by a
  // full-width slash; an action with no chords gives empty text.
  EXPECT_EQ(ShiftJisToUtf8(keys.KeysText(KeyAction::kSave)), "[F2]／[Shift]＋[S]");
  EXPECT_EQ(keys.KeysText(KeyAction::kAuto), "");
}

}  // namespace
}  // namespace halcyra
