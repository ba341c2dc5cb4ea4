// halcyra-floors ROOT [TABLE]: checks that every quoted include of the source tree at ROOT runs
// down the floors of TABLE (default ROOT/docs/floors.txt). Prints each include that does not,
// in the compilers' "file:line:" form, and exits with 1 when there is any, 2 when the tree or
// the table cannot be read.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/include-floors/IncludeFloors.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: halcyra-floors ROOT [TABLE]\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::filesystem::path tablePath = argc == 3 ? argv[2] : root / "docs" / "floors.txt";
  halcyra::IncludeFloors floors;
  std::string error;
  if (!floors.LoadTable(tablePath, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::vector<halcyra::FloorViolation> violations;
  if (!floors.CheckTree(root, violations, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  for (const halcyra::FloorViolation& violation : violations) {
    std::printf("%s\n", halcyra::FormatViolation(violation).c_str());
  }
  if (!violations.empty()) {
    std::printf("%zu includes run against the floors of %s\n", violations.size(),
                tablePath.c_str());
    return 1;
  }
  std::printf("every include runs down the %d floors of %s\n", floors.FloorCount(),
              tablePath.c_str());
  return 0;
}
