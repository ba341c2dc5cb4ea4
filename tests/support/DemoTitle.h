// The demo game opens on its title menu (five entries from (512, 267), 240 x 40, one every 50
// pixels); the tests that play the demo first pass it with its start entry.
#pragma once

namespace halcyra::testing {

inline constexpr int kDemoStartX = 600;  // the start entry
inline constexpr int kDemoStartY = 285;
inline constexpr int kDemoLoadY = 335;   // the load entry, same column
inline constexpr int kDemoOptionsY = 435;

// The input line that starts the story from the title menu once it has faded in.
inline constexpr char kPassDemoTitle[] = "wait click 600 285\n";
// With that line first, the title fades in, takes the click and fades out: the story's first
// frame (without the opening movie, which the headless tests leave out).
inline constexpr int kDemoStoryFrame = 37;

}  // namespace halcyra::testing
