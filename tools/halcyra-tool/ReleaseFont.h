// The font a release carries, so that its text shows on a machine without the game's language's
// fonts: the font the game names in game.ini ([Game] Font), which comes with the game's files,
// or else the engine's default font for the game's language, copied from its Debian package
// under its own name with the package's copyright file (its licence) beside it, in the folder
// where the engine looks for it (GameFonts::kReleaseFontFolder). The font is carried whole.
#pragma once

#include <filesystem>
#include <string>

namespace halcyra {

// Puts the font into the release whose game files are already in release; false with the
// reason in error when the game's font is missing or outside the game folder, or the default
// font cannot be copied. A game's font without a licence file beside it is warned of.
bool AddReleaseFont(const std::filesystem::path& gameFolder, const std::filesystem::path& release,
                    std::string& error);

}  // namespace halcyra
