// What a new version of a game does to the saves and read marks its players made with an older
// one: where each place a save can resume at goes, which places are gone and where play resumes
// instead, and how many read marks are dropped because their lines changed.
#pragma once

#include <filesystem>

namespace halcyra {

// Prints the report for the game in folder against the older version in oldFolder and returns
// how many places fall back to the start of their scene (or lie in a script that is gone).
int CheckPlacesSince(const std::filesystem::path& folder, const std::filesystem::path& oldFolder);

}  // namespace halcyra
