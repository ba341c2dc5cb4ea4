/*
 * Builds an identity in two steps: OfFolder starts from the folder's name and lets a loose
 * game.ini override it, then ReadMember may take the script archive's game.ini instead. Each text
 * is converted from UTF-8 to Shift-JIS as it is stored.
 */
#include "config/GameIdentity.h"

#include <filesystem>

#include "config/GameIni.h"
#include "config/IniFile.h"
#include "platform/text/ShiftJis.h"

namespace halcyra {
namespace {

constexpr char kSection[] = "Game";

}  // namespace

GameIdentity GameIdentity::OfFolder(const std::string& hostFolder) {
  GameIdentity identity;
  std::filesystem::path folder(hostFolder);
  // "/games/tale/" names its folder as "/games/tale" does.
  if (!folder.has_filename()) folder = folder.parent_path();
  identity.title_ = Utf8ToShiftJis(folder.filename().string());
  std::string contents;
  if (ReadLooseGameIni(hostFolder, contents)) identity.ReadIni(contents);
  return identity;
}

bool GameIdentity::ReadMember(CArcFile& scripts) {
  std::string contents;
  return ReadGameIniMember(scripts, contents) && ReadIni(contents);
}

bool GameIdentity::ReadIni(std::string_view utf8) {
  IniFile ini;
  ini.LoadText(utf8);
  const std::string title = ini.ReadString(kSection, "Title", "");
  if (title.empty()) return false;
  title_ = Utf8ToShiftJis(title);
  // An absent Version reads as empty and clears any version read before.
  version_ = Utf8ToShiftJis(ini.ReadString(kSection, "Version", ""));
  named_ = true;
  return true;
}

std::string GameIdentity::BoxCaption() const {
  // Title "Tale" with version "1.2" gives "Tale 1.2".
  return version_.empty() ? title_ : title_ + " " + version_;
}

}  // namespace halcyra
