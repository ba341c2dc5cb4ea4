/*
 * Keeps the one game-font choice of the process in a function-local static Choice. Choose
 * overwrites it, Clear resets it, and File and Language hand it back by reference. Choose sets the
 * language and empties the file before anything else, so a failing call never leaves an earlier
 * font behind. A named file must be a regular file or Choose fails. With no name, the release
 * folder is scanned, and a missing folder or font just leaves the file empty. Paths are stored
 * absolute and normalised.
 */
#include "platform/text/GameFonts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace halcyra {
namespace {

// Default-constructed, it means no game font and the default language, which is what Clear
// restores.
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

bool IsFontFileName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

// The first font file by name in the folder; empty when there is none.
std::string ReleaseFontIn(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> fonts;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (IsFontFileName(entry.path()) && IsReadableFile(entry.path())) fonts.push_back(entry.path());
  }
  if (fonts.empty()) return "";
  // Paths compare by their text, so of b.ttf and A.otf the second is taken, because 'A' sorts
  // before 'b'.
  return Absolute(*std::min_element(fonts.begin(), fonts.end()));
}

}  // namespace

bool GameFonts::Choose(const std::string& gameFolder, const std::string& namedFile,
                       const std::string& language) {
  Choice& choice = Current();
  choice.language = language.empty() ? kDefaultLanguage : language;
  choice.file.clear();
  const std::filesystem::path folder(gameFolder);
  if (namedFile.empty()) {
    choice.file = ReleaseFontIn(folder / kReleaseFontFolder);
    return true;
  }
  const std::filesystem::path named = folder / namedFile;
  if (!IsReadableFile(named)) return false;
  choice.file = Absolute(named);
  return true;
}

void GameFonts::Clear() { Current() = Choice{}; }

const std::string& GameFonts::File() { return Current().file; }

const std::string& GameFonts::Language() { return Current().language; }

}  // namespace halcyra
