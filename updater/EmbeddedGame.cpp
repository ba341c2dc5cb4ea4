#include "updater/EmbeddedGame.h"

// Defined by EmbeddedGame.S around the program's bytes.
extern "C" const std::uint8_t halcyra_embedded_game_start[];
extern "C" const std::uint8_t halcyra_embedded_game_end[];

namespace halcyra::updater {

std::span<const std::uint8_t> EmbeddedGame() {
  return {halcyra_embedded_game_start, halcyra_embedded_game_end};
}

}  // namespace halcyra::updater
