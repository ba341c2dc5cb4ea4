/*
 * Turns key names into engine key codes and back. The fixed names in kKeyNames are tried first.
 * After them come single capital letters, single digits and F1 to F12, each a run of codes counted
 * from its first key.
 */
#include "platform/window/KeyNames.h"

#include "platform/Platform.h"

namespace halcyra {
namespace {

struct KeyName {
  const char* name;
  int key;
};

constexpr KeyName kKeyNames[] = {
    {"Enter", kKeyEnter},   {"Space", kKeySpace},       {"Escape", kKeyEscape}, {"Tab", kKeyTab},
    {"Up", kKeyUp},         {"Down", kKeyDown},         {"Left", kKeyLeft},     {"Right", kKeyRight},
    {"PageUp", kKeyPageUp}, {"PageDown", kKeyPageDown}, {"Home", kKeyHome},     {"End", kKeyEnd},
    {"Ctrl", kKeyCtrl},     {"Shift", kKeyShift},       {"Alt", kKeyAlt},
};

constexpr int kFunctionKeys = 12;

}  // namespace

int KeyFromName(std::string_view name) {
  for (const KeyName& entry : kKeyNames) {
    if (name == entry.name) return entry.key;
  }
  // Only capitals match, so "a" has no key, and "Q" gives kKeyA + 16.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return kKeyA + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return kKey0 + (name[0] - '0');
  // One or two digits follow the F. "F10" gives number 10 and kKeyF1 + 9. "F13" is past
  // kFunctionKeys, and "F0" or "F05" start with a zero, so each gives kKeyNone.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (const char digit : name.substr(1)) {
      if (digit < '0' || digit > '9') return kKeyNone;
      number = number * 10 + (digit - '0');
    }
    if (number >= 1 && number <= kFunctionKeys && name[1] != '0') return kKeyF1 + number - 1;
  }
  return kKeyNone;
}

// Table names win over the letter, digit and F ranges, as in KeyFromName, and F numbers count from
// 1.
std::string NameOfKey(int key) {
  for (const KeyName& entry : kKeyNames) {
    if (key == entry.key) return entry.name;
  }
  if (key >= kKeyA && key <= kKeyZ) return std::string(1, static_cast<char>('A' + key - kKeyA));
  if (key >= kKey0 && key <= kKey9) return std::string(1, static_cast<char>('0' + key - kKey0));
  if (key >= kKeyF1 && key < kKeyF1 + kFunctionKeys) return "F" + std::to_string(key - kKeyF1 + 1);
  return "";
}

}  // namespace halcyra
