/*
 * Writes one generated asset by copying its bytes into a string for WriteFileAtomically; on
 * failure it names the path on stderr and returns false.
 */
#include "tools/demo-assets/DemoAssets.h"

#include <cstdio>
#include <string>

#include "platform/files/FileSystem.h"

namespace halcyra::demo {

bool WriteAsset(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (!WriteFileAtomically(path.string(), std::string(bytes.begin(), bytes.end()))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace halcyra::demo
