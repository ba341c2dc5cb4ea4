// The game program the updater carries: a built "halcyra" linked into the updater as data by
// the build (EmbeddedGame.S), the whole file byte for byte.
#pragma once

#include <cstdint>
#include <span>

namespace halcyra::updater {

std::span<const std::uint8_t> EmbeddedGame();

}  // namespace halcyra::updater
