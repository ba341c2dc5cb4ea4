// The updater's key file (quillforge/halcyra.ini in the user's configuration folder): a folder
// read from it can be recorded again and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/files/GameFolderKey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using halcyra::fuzz::Require;
  halcyra::fuzz::EnterFuzzFolder();
  halcyra::fuzz::WriteFuzzFile("fuzz-config/quillforge/halcyra.ini", data, size);
  const halcyra::GameFolderKey key("fuzz-config");
  std::string folder;
  if (!key.Read(folder)) {
    Require(folder.empty(), "a key that cannot be read names no folder");
    return 0;
  }
  Require(!folder.empty(), "a key read names a folder");
  const halcyra::GameFolderKey copy("fuzz-config-copy");
  if (!copy.Write(folder)) return 0;
  std::string again;
  Require(copy.Read(again), "a recorded folder can be read");
  Require(again == (folder.back() == '/' ? folder : folder + "/"), "a recorded folder reads back");
  return 0;
}
