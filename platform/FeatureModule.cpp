#include "platform/FeatureModule.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/ElfImage.h"
#include "platform/files/FileSystem.h"

namespace halcyra {
namespace {

std::vector<std::filesystem::path> ModuleFolders() {
  const std::string program = ExecutablePath();
  if (program.empty()) return {};
  return FeatureModule::FoldersFor(std::filesystem::path(program).parent_path());
}

bool IsWholeLibrary(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  return IsWholeElfOfThisComputer(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, ElfKind::kLibrary);
}

}  // namespace

std::vector<std::filesystem::path> FeatureModule::FoldersFor(
    const std::filesystem::path& programFolder) {
  return {programFolder / "lib", programFolder.parent_path() / "lib",
          (programFolder / HALCYRA_MODULE_INSTALL_DIR).lexically_normal()};
}

FeatureModule::FeatureModule(std::string feature, std::string fileName)
    : feature_(std::move(feature)), fileName_(std::move(fileName)) {}

void* FeatureModule::Entry(const char* symbol, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!tried_) {
    tried_ = true;
    if (!Open()) std::fprintf(stderr, "halcyra: %s\n", failure_.c_str());
  }
  void* entry = handle_ != nullptr ? dlsym(handle_, symbol) : nullptr;
  if (entry == nullptr && handle_ != nullptr && failure_.empty()) {
    failure_ = feature_ + " is not available: " + fileName_ + " has no " + symbol;
    std::fprintf(stderr, "halcyra: %s\n", failure_.c_str());
  }
  if (entry == nullptr && !failureTold_) {
    failureTold_ = true;
    error = failure_;
  }
  return entry;
}

// A module beside the program wins over one the loader would find elsewhere, so that a release
// or a build never picks up another version's module. One found beside the program is read and
// checked first: a module cut short or of another machine would be mapped as it is and kill
// the game the moment its feature starts, so it counts as missing.
bool FeatureModule::Open() {
  std::string path = fileName_;
  for (const std::filesystem::path& folder : ModuleFolders()) {
    std::error_code failed;
    if (std::filesystem::is_regular_file(folder / fileName_, failed)) {
      path = (folder / fileName_).string();
      break;
    }
  }
  if (path != fileName_ && !IsWholeLibrary(path)) {
    failure_ = feature_ + " is not available: " + path + " is damaged (not a whole library " +
               "for this computer)";
    return false;
  }
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ != nullptr) return true;
  const char* reason = dlerror();
  failure_ = feature_ + " is not available: " + (reason != nullptr ? reason : fileName_);
  return false;
}

}  // namespace halcyra
