/*
 * Returns the version string fixed into the build as HALCYRA_VERSION.
 */
#include "platform/EngineVersion.h"

namespace halcyra {

const char* EngineVersion() { return HALCYRA_VERSION; }

}  // namespace halcyra
