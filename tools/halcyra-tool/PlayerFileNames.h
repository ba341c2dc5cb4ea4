// The files a game writes into its folder while it is played: saves and their thumbnails and
// places files, the read list, the settings files, logs and the temporary files of an
// interrupted write. A release never carries them and `reset` clears them.
#pragma once

#include <string_view>

namespace halcyra {

enum class PlayerFileKind { kNone, kSave, kReadList, kSettings, kLog };

// What a file of the game folder's top level is, by its name.
PlayerFileKind PlayerFileKindOf(std::string_view name);

}  // namespace halcyra
