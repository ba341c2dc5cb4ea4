// The engine's own version: one value, the project's version set in the build, printed by every
// program's --version.
#pragma once

namespace halcyra {

// The version as "MAJOR.MINOR.PATCH".
const char* EngineVersion();

}  // namespace halcyra
