#include "platform/text/GameFonts.h"

#include <filesystem>

namespace halcyra {
namespace {

struct Choice {
  std::string file;
  std::string language = GameFonts::kDefaultLanguage;
};

Choice& Current() {
  static Choice choice;
  return choice;
}

bool IsReadableFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The game changes its working folder after choosing; a font found must stay found.
std::string Absolute(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? path : absolute).lexically_normal().string();
}

}  // namespace

bool GameFonts::Choose(const std::string& gameFolder, const std::string& namedFile,
                       const std::string& language) {
  Choice& choice = Current();
  choice.language = language.empty() ? kDefaultLanguage : language;
  choice.file.clear();
  const std::filesystem::path folder(gameFolder);
  if (namedFile.empty()) return true;
  const std::filesystem::path named = folder / namedFile;
  if (!IsReadableFile(named)) return false;
  choice.file = Absolute(named);
  return true;
}

void GameFonts::Clear() { Current() = Choice{}; }

const std::string& GameFonts::File() { return Current().file; }

const std::string& GameFonts::Language() { return Current().language; }

}  // namespace halcyra
