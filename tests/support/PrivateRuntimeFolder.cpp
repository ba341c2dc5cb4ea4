// Every test program runs with a runtime folder of its own, made when it starts and removed when
// it ends. The instance locks the tests take are named after their process, a new name each run;
// in the user's real runtime folder, or the state folder standing in for it on machines without
// one, they would gather by the thousand. It also keeps the tests apart from a game the
// developer is playing. Tests that need another folder still set their own.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (temporary / "halcyra-test-runtime-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  ~PrivateRuntimeFolder() {
    if (folder_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
  PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

 private:
  std::string folder_;
};

const PrivateRuntimeFolder kRuntimeFolder;

}  // namespace
