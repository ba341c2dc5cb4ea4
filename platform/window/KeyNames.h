// The names of the keys the engine knows (kKey* of platform/Platform.h), as the headless input
// lines, the settings file's key map and the keyboard help write them: "Enter", "PageDown",
// "F11", single letters "A".."Z" and digits "0".."9".
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// The key of a name (exact letter case); kKeyNone for a name no key has.
int KeyFromName(std::string_view name);

// The name of a key; empty for a key without one.
std::string NameOfKey(int key);

}  // namespace halcyra
