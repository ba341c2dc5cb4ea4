/*
 * Hands the read to ReadTableText with the engine's scripts and returns the bytes it filled in.
 */
#include "script/GameTableFile.h"

#include "resource/TableText.h"
#include "script/Engine.h"

namespace halcyra {

std::string ReadGameTableFile(Engine& engine, std::string_view path) {
  std::string bytes;
  ReadTableText(engine.scripts, path, bytes);
  return bytes;
}

}  // namespace halcyra
