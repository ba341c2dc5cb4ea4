// Where the player's files of the running game live: the saves, the read list and the settings.
// They stand beside the game in its folder; a game installed where the player cannot write (for
// example under /usr/share/games) keeps them in a folder of the player's own under the XDG data
// folder ($XDG_DATA_HOME, else ~/.local/share): halcyra/ followed by the game folder's path with
// every "/" written as "_" (a game in /usr/share/games/merrowdale keeps them in
// ~/.local/share/halcyra/usr_share_games_merrowdale/).
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// Whether a new file can be made in the host folder (tried with a file made and removed again,
// so that the answer holds for every user, the administrator included).
bool FolderIsWritable(const std::string& hostFolder);

// The player's own folder for a game folder (an absolute host path), made with its parents when
// missing, readable by the player only. Empty when it cannot be made.
std::string PerUserFolderFor(const std::string& gameFolder);

// The host folder the player's files of a game folder belong in: the game folder when it can be
// written, else the per-user folder (the game folder again when that cannot be made either).
std::string ChoosePlayerFolder(const std::string& gameFolder);

// Sets where PlayerFilePath puts the player's files for the rest of the run: a host folder, or
// empty for the game folder (the working folder while the game runs).
void UsePlayerFolder(const std::string& hostFolder);

// The game path of a player's file named name ("Save800.dat"): the bare name in the game folder,
// else its place in the folder set by UsePlayerFolder.
std::string PlayerFilePath(std::string_view name);

}  // namespace halcyra
