/*
 * Resolves one XDG base folder: an absolute variable value wins, else HOME plus the suffix, else
 * empty.
 */
#include "platform/files/XdgFolder.h"

#include <cstdlib>

namespace halcyra {

std::string XdgFolder::Of(const char* variable, const char* homeRelative) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return std::string(home) + homeRelative;
}

}  // namespace halcyra
