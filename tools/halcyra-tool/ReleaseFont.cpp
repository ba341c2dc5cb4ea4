#include "tools/halcyra-tool/ReleaseFont.h"

#include <cstdio>

#include "config/GameFontSettings.h"
#include "config/GameIni.h"
#include "platform/text/GameFonts.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;

// The default font of a language and its licence, as Debian installs them.
struct DefaultFont {
  // Compared exactly with GameFontSettings::Language(); a language not listed falls back to the
  // first entry.
  const char* language;
  // Named only in the error message, as the package to install.
  const char* package;
  const char* file;
  // Copied into the release under kLicenceName, whatever its own file name.
  const char* licence;
};

// Order matters: DefaultFontFor returns the first entry for any language not listed here.
constexpr DefaultFont kDefaultFonts[] = {
    {"ja", "fonts-ipafont-gothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
     "/usr/share/doc/fonts-ipafont-gothic/copyright"},
    {"en", "fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
     "/usr/share/doc/fonts-dejavu-core/copyright"},
};

constexpr char kLicenceName[] = "copyright";

// A maker's licence file beside the game's font: a name that says so, in any case.
bool HasLicenceBeside(const fs::path& font) {
  // With the error_code overload an unreadable folder iterates as empty, so the function returns
  // false and the caller warns.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(font.parent_path(), error)) {
    std::string name = entry.path().filename().string();
    // ASCII-only upper-casing, so "license.txt" becomes "LICENSE.TXT" and matches "LICEN"; each
    // word matches anywhere in the name, as in "OFL.txt".
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const char* word : {"LICEN", "COPYING", "COPYRIGHT", "OFL"}) {
      if (name.find(word) != std::string::npos) return true;
    }
  }
  return false;
}

// The font keeps its file name: the IPA Font Licence forbids renaming the font it lets one pass
// on unchanged.
bool CopyDefaultFont(const DefaultFont& font, const fs::path& release, std::string& error) {
  const fs::path folder = release / GameFonts::kReleaseFontFolder;
  std::error_code failed;
  fs::create_directories(folder, failed);
  // The steps short-circuit in order, so the licence is not copied when the font copy fails;
  // overwrite_existing lets a repeated release replace both files.
  if (failed ||
      !fs::copy_file(font.file, folder / fs::path(font.file).filename(),
                     fs::copy_options::overwrite_existing, failed) ||
      !fs::copy_file(font.licence, folder / kLicenceName, fs::copy_options::overwrite_existing,
                     failed)) {
    error = std::string("cannot bring along the default font ") + font.file + " and its licence " +
            font.licence + " (Debian: apt install " + font.package + ")";
    return false;
  }
  return true;
}

// The Japanese font for a language without its own.
const DefaultFont& DefaultFontFor(const std::string& language) {
  for (const DefaultFont& font : kDefaultFonts) {
    if (language == font.language) return font;
  }
  return kDefaultFonts[0];
}

}  // namespace

bool AddReleaseFont(const fs::path& gameFolder, const fs::path& release, std::string& error) {
  GameFontSettings settings;
  std::string contents;
  // Without a readable game.ini the settings keep their defaults, and an empty FontFile leads to
  // the default font.
  if (ReadLooseGameIni(gameFolder.string(), contents)) settings.ReadIni(contents);
  if (settings.FontFile().empty()) {
    return CopyDefaultFont(DefaultFontFor(settings.Language()), release, error);
  }
  const fs::path named = fs::path(settings.FontFile()).lexically_normal();
  // lexically_normal folds "fonts/../a.ttf" into "a.ttf", while "../a.ttf" keeps its leading "..",
  // so any path that climbs out of the folder is rejected here.
  if (named.is_absolute() || named.empty() || *named.begin() == "..") {
    error = "the font " + settings.FontFile() + " that game.ini names must be inside the game folder";
    return false;
  }
  // Looked up in the release, not in gameFolder, because the game files were copied there already.
  const fs::path font = release / named;
  std::error_code failed;
  if (!fs::is_regular_file(font, failed)) {
    error = "the font " + settings.FontFile() + " that game.ini names is not in the game folder";
    return false;
  }
  // A missing licence is only a warning; the function still succeeds.
  if (!HasLicenceBeside(font)) {
    std::fprintf(stderr,
                 "halcyra-tool dist: warning: no licence file beside the font %s; players may "
                 "only receive a font with its licence\n",
                 settings.FontFile().c_str());
  }
  return true;
}

}  // namespace halcyra
