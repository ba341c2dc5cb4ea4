// A part of the engine built as a module of its own (libhalcyra-movie.so and its peers) because
// it needs a large library that many games never use: the programs do not link that library,
// and the module is opened when its feature is first used.
//
// The module is looked for in the program's folder's lib/, then the lib/ beside that folder (a
// game folder inside the build folder), then where `cmake --install` puts it, then through the
// loader's own search (LD_LIBRARY_PATH). Without the module or its libraries the feature is
// missing and the game goes on: the first failure is written to standard error, once. A module
// found in those folders is checked whole before it is opened; a damaged one counts as missing.
// Threading: any thread; the module is opened once and never closed.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace halcyra {

class FeatureModule {
 public:
  // feature: what the player misses without it, as a noun taking "is" ("movie playback");
  // fileName: the module's file name.
  FeatureModule(std::string feature, std::string fileName);
  FeatureModule(const FeatureModule&) = delete;
  FeatureModule& operator=(const FeatureModule&) = delete;

  // The address of the module's entry point symbol, opening the module on the first call; null
  // when the module cannot be opened, with error set to "<feature> is not available: <reason>"
  // on the first failure only (later ones leave error empty, the player having been told).
  void* Entry(const char* symbol, std::string& error);

  // The folders a program in programFolder looks in for the modules, in order (halcyra-tool
  // dist takes the modules from the engine programs' folders this way).
  static std::vector<std::filesystem::path> FoldersFor(const std::filesystem::path& programFolder);

 private:
  bool Open();

  std::string feature_;
  std::string fileName_;
  std::mutex mutex_;
  bool tried_ = false;
  void* handle_ = nullptr;
  std::string failure_;
  bool failureTold_ = false;
};

}  // namespace halcyra
