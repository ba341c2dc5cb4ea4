// halcyra-tool dist: a release of one game for players of other Linux machines, as one .tar.gz.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/GameIdentity.h"
#include "platform/FeatureModule.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ProgramLaunch.h"
#include "platform/text/ShiftJis.h"
#include "tools/halcyra-tool/Commands.h"
#include "tools/halcyra-tool/PlayerFileNames.h"
#include "tools/halcyra-tool/ReleaseFont.h"
#include "tools/halcyra-tool/ReleaseBaseline.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: halcyra-tool dist GAMEDIR OUT.tar.gz|OUTDIR [--engine DIR] [--speech]\n"
    "Makes a release of the game in GAMEDIR for players of other Linux machines: one folder\n"
    "holding the game's files, the stripped game programs, the launcher \"play\", the game's\n"
    "desktop entry and icon, and under lib/ every shared library the programs need beyond what\n"
    "every Linux desktop has (the C and C++ runtimes, X11, Wayland, OpenGL, ALSA, PulseAudio,\n"
    "fontconfig, FreeType). The movie module and FFmpeg come along only when the game has a\n"
    "movie file, the MIDI module and FluidSynth only when it has a MIDI file, the speech module\n"
    "only with --speech. The engine programs are taken from the folder of halcyra-tool, or from\n"
    "DIR. An OUTDIR not ending in .tar.gz gets the release's folder itself, unpacked, to try\n"
    "before packing. Needs ldd, strip, patchelf and tar.\n";

constexpr const char* kGamePrograms[] = {"halcyra", "halcyra-gdi"};
// What a game folder may hold of the engine itself; the release brings its own.
const std::set<std::string> kEngineFiles = {"halcyra", "halcyra-gdi", "halcyra-tool", "updater",
                                            "lib"};
const std::set<std::string> kMovieExtensions = {".mpg", ".mpeg", ".avi", ".wmv", ".mp4", ".m4v",
                                                ".mkv", ".webm", ".ogv", ".mov"};
const std::set<std::string> kMidiExtensions = {".mid", ".midi"};
constexpr char kIconName[] = "org.halcyra.Halcyra.svg";

struct DistOptions {
  fs::path gameFolder;
  fs::path output;
  fs::path engineFolder;
  bool speech = false;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "halcyra-tool dist: %s\n", message.c_str());
  return 1;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Reads the arguments; returns -1 to go on, or the exit code to stop with.
int ParseArguments(int argc, char** argv, DistOptions& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (argument == "--speech") {
      options.speech = true;
    } else if (argument == "--engine" && i + 1 < argc) {
      options.engineFolder = fs::absolute(argv[++i]);
    } else if (argument.rfind("--", 0) == 0) {
      std::fprintf(stderr, "halcyra-tool dist: unknown option %s\n%s", argument.c_str(), kUsage);
      return 2;
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  options.gameFolder = fs::absolute(positional[0]).lexically_normal();
  options.output = fs::absolute(positional[1]).lexically_normal();
  if (options.engineFolder.empty()) options.engineFolder = fs::path(ExecutablePath()).parent_path();
  return -1;
}

// Runs a tool whose output is not needed.
bool Run(const std::vector<std::string>& command) {
  std::string output;
  return RunProgramForOutput(command, output);
}

// The first of the system tools the release is made with that cannot be run, or "".
std::string MissingTool() {
  const std::vector<std::vector<std::string>> probes = {{"ldd", "--version"},
                                                        {"strip", "--version"},
                                                        {"patchelf", "--version"},
                                                        {"tar", "--version"}};
  for (const std::vector<std::string>& probe : probes) {
    if (!Run(probe)) return probe[0];
  }
  return "";
}

// Which optional features the game's files call for.
struct Features {
  bool movie = false;
  bool midi = false;
};

Features ScanGame(const fs::path& gameFolder) {
  Features features;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(gameFolder, error)) {
    const std::string extension = Lower(entry.path().extension().string());
    features.movie = features.movie || kMovieExtensions.contains(extension);
    features.midi = features.midi || kMidiExtensions.contains(extension);
  }
  return features;
}

fs::path FindModule(const fs::path& engineFolder, const std::string& fileName) {
  for (const fs::path& folder : FeatureModule::FoldersFor(engineFolder)) {
    std::error_code error;
    if (fs::is_regular_file(folder / fileName, error)) return folder / fileName;
  }
  return {};
}

// Where the loader finds each library of elf's whole tree, by file name, as ldd tells; false
// with the name of a library the machine lacks.
bool LibrariesOf(const fs::path& elf, std::map<std::string, fs::path>& libraries,
                 std::string& error) {
  std::string listing;
  if (!RunProgramForOutput({"ldd", elf.string()}, listing)) {
    error = "ldd cannot read " + elf.string();
    return false;
  }
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, arrow, path;
    if (!(words >> name >> arrow >> path) || arrow != "=>") continue;
    if (path == "not") {
      error = elf.filename().string() + " needs " + name + ", which this machine does not have";
      return false;
    }
    libraries[name] = path;
  }
  return true;
}

// The libraries elf names itself.
bool NeededBy(const fs::path& elf, std::vector<std::string>& names) {
  std::string listing;
  if (!RunProgramForOutput({"patchelf", "--print-needed", elf.string()}, listing)) return false;
  std::istringstream lines(listing);
  for (std::string name; std::getline(lines, name);) {
    if (!name.empty()) names.push_back(name);
  }
  return true;
}

// Copies into lib every library the ELF files need, directly or through other such libraries,
// that is not in the baseline, each finding its own libraries beside itself. What a baseline
// library needs in turn comes with the baseline on the player's machine and stays out. The
// count of libraries copied, or -1 with the reason in error.
int BundleLibraries(const std::vector<fs::path>& elves, const fs::path& lib, std::string& error) {
  std::set<std::string> bundled;
  for (const fs::path& elf : elves) {
    std::map<std::string, fs::path> where;
    if (!LibrariesOf(elf, where, error)) return -1;
    std::vector<fs::path> pending{elf};
    while (!pending.empty()) {
      const fs::path next = pending.back();
      pending.pop_back();
      std::vector<std::string> names;
      if (!NeededBy(next, names)) {
        error = "patchelf cannot read " + next.string();
        return -1;
      }
      for (const std::string& name : names) {
        if (InReleaseBaseline(name) || bundled.contains(name)) continue;
        const auto found = where.find(name);
        std::error_code failed;
        if (found == where.end() ||
            !fs::copy_file(found->second, lib / name, fs::copy_options::overwrite_existing,
                           failed) ||
            !Run({"patchelf", "--set-rpath", "$ORIGIN", (lib / name).string()})) {
          error = "cannot bring along " + name + " that " + next.filename().string() + " needs";
          return -1;
        }
        bundled.insert(name);
        pending.push_back(lib / name);
      }
    }
  }
  return static_cast<int>(bundled.size());
}

// The menu entry the launcher writes names this folder, known only on the player's machine: its
// path is quoted for the entry's Exec key (a backslash before each of \ " ` $) and then escaped
// as an entry's string (each backslash doubled), and the lines are rewritten by the shell
// itself, so that no character of the path is taken for sed's or the entry's syntax.
std::string LauncherText(const std::string& id) {
  return "#!/bin/sh\n"
         "# Plays the game of this folder. With --install-menu-entry it adds the game to the\n"
         "# desktop's application menu of this user instead, pointing at this folder.\n"
         "here=$(cd \"$(dirname \"$0\")\" && pwd)\n"
         "if [ \"${1:-}\" = --install-menu-entry ]; then\n"
         "  apps=\"${XDG_DATA_HOME:-$HOME/.local/share}/applications\"\n"
         "  program=$(printf '%s' \"$here/play\" | sed -e 's/[\\\\\"`$]/\\\\&/g' -e 's/\\\\/\\\\\\\\/g')\n"
         "  icon=$(printf '%s' \"$here/" + id + ".svg\" | sed -e 's/\\\\/\\\\\\\\/g')\n"
         "  mkdir -p \"$apps\" &&\n"
         "    while IFS= read -r line; do\n"
         "      case $line in\n"
         "        Exec=*) printf 'Exec=\"%s\"\\n' \"$program\" ;;\n"
         "        Icon=*) printf 'Icon=%s\\n' \"$icon\" ;;\n"
         "        *) printf '%s\\n' \"$line\" ;;\n"
         "      esac\n"
         "    done <\"$here/" + id + ".desktop\" >\"$apps/" + id + ".desktop\" &&\n"
         "    echo \"added to the menu: $apps/" + id + ".desktop\"\n"
         "  exit\n"
         "fi\n"
         "exec \"$here/halcyra\" \"$@\"\n";
}

// A value of a desktop entry's string key: the format's escapes for a backslash, a line break,
// a tab and a carriage return, and a leading space kept as "\s"; other control characters,
// which the format does not allow, become spaces.
std::string DesktopString(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\t': escaped += "\\t"; break;
      case '\r': escaped += "\\r"; break;
      default: escaped += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    }
  }
  if (!escaped.empty() && escaped.front() == ' ') escaped.replace(0, 1, "\\s");
  return escaped;
}

std::string DesktopEntryText(const std::string& id, const std::string& title) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + DesktopString(title) + "\n"
         "Comment=A visual novel\n"
         "Exec=play\n"
         "Icon=" + id + "\n"
         "Terminal=false\n"
         "Categories=Game;AdventureGame;\n"
         "StartupWMClass=" + id + "\n";
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file.flush());
}

// A name for files and the desktop: the folder's name in lower-case letters, digits and '-'.
std::string ReleaseId(const fs::path& gameFolder) {
  std::string id;
  for (char c : Lower(gameFolder.filename().string())) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (plain || (!id.empty() && id.back() != '-')) id += plain ? c : '-';
  }
  while (!id.empty() && id.back() == '-') id.pop_back();
  return id.empty() ? "game" : id;
}

fs::path FindIcon(const DistOptions& options) {
  const fs::path own = options.gameFolder / "icon.svg";
  if (fs::is_regular_file(own)) return own;
  for (const fs::path& share :
       {options.engineFolder / "share", options.engineFolder.parent_path() / "share"}) {
    const fs::path icon = share / "icons/hicolor/scalable/apps" / kIconName;
    if (fs::is_regular_file(icon)) return icon;
  }
  return {};
}

// Whether path lies inside (or is) folder; both are taken with their links resolved.
bool IsWithin(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

const char* KindOfNonFile(fs::file_type type) {
  switch (type) {
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "not a file";
  }
}

// What a release copies of the game: its folders and regular files, each file by where its
// bytes are. A link that stays inside the game is taken as what it points at.
struct GameFiles {
  std::vector<fs::path> folders;                        // relative to the game folder
  std::vector<std::pair<fs::path, fs::path>> files;     // source, relative destination
};

// Lists the entries of source (the game's own folder at relative); false with the entry named
// in reason for a link that leaves the game or leads nowhere or back into itself, and for
// anything that is neither a file nor a folder. open holds the folders being listed, resolved.
bool ListGameFolder(const fs::path& game, const fs::path& source, const fs::path& relative,
                    std::set<fs::path>& open, GameFiles& listed, std::string& reason) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
    const fs::path name = entry.path().filename();
    // The engine comes with the release, and a player's files stay with the maker who played.
    if (relative.empty() && (kEngineFiles.contains(name.string()) ||
                             PlayerFileKindOf(name.string()) != PlayerFileKind::kNone)) {
      continue;
    }
    const fs::path shown = game / relative / name;
    const fs::path resolved = fs::canonical(entry.path(), error);
    if (error) {
      reason = shown.string() + " links to nothing";
      return false;
    }
    if (!IsWithin(resolved, game)) {
      reason = shown.string() + " links outside the game (to " + resolved.string() +
               "); a release carries only the game's own files";
      return false;
    }
    const fs::file_type type = fs::status(resolved, error).type();
    if (type == fs::file_type::regular) {
      listed.files.emplace_back(resolved, relative / name);
    } else if (type == fs::file_type::directory) {
      if (!open.insert(resolved).second) {
        reason = shown.string() + " links back into a folder that holds it";
        return false;
      }
      listed.folders.push_back(relative / name);
      if (!ListGameFolder(game, resolved, relative / name, open, listed, reason)) return false;
      open.erase(resolved);
    } else {
      reason = shown.string() + " is " + KindOfNonFile(type) + ", not a file or a folder";
      return false;
    }
  }
  if (error) reason = "cannot list " + (game / relative).string() + ": " + error.message();
  return !error;
}

bool CopyGameFiles(const GameFiles& listed, const fs::path& top, std::string& reason) {
  std::error_code error;
  for (const fs::path& folder : listed.folders) fs::create_directories(top / folder, error);
  for (const auto& [source, destination] : listed.files) {
    if (error || !fs::copy_file(source, top / destination, error)) {
      reason = "cannot copy " + source.string() + ": " + error.message();
      return false;
    }
  }
  return true;
}

bool IsTarball(const fs::path& output) {
  const std::string name = output.filename().string();
  return name.ends_with(".tar.gz") || name.ends_with(".tgz");
}

// The folder the release is made in, removed at the end unless kept.
class Staging {
 public:
  explicit Staging(fs::path path) : path_(std::move(path)) {}
  ~Staging() {
    std::error_code ignored;
    if (!kept_) fs::remove_all(path_, ignored);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  const fs::path& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

}  // namespace

int RunDistCommand(int argc, char** argv) {
  DistOptions options;
  if (const int code = ParseArguments(argc, argv, options); code >= 0) return code;
  if (!fs::is_directory(options.gameFolder)) {
    return Fail("the game folder " + options.gameFolder.string() + " does not exist");
  }
  // A release made inside the game folder would copy itself into itself; a link on the way
  // must not hide that.
  std::error_code error;
  const fs::path game = fs::canonical(options.gameFolder, error);
  if (error || IsWithin(fs::weakly_canonical(options.output, error), game)) {
    return Fail("the release must be written outside the game folder");
  }
  GameFiles listed;
  std::set<fs::path> open{game};
  std::string reason;
  if (!ListGameFolder(game, game, {}, open, listed, reason)) return Fail(reason);
  if (const std::string tool = MissingTool(); !tool.empty()) {
    return Fail("cannot run " + tool + " (Debian: apt install libc-bin binutils patchelf tar)");
  }
  const std::string id = ReleaseId(options.gameFolder);
  const bool packed = IsTarball(options.output);
  if (!packed && fs::exists(options.output, error)) {
    return Fail(options.output.string() + " exists already");
  }
  Staging staging(packed ? fs::path(options.output.string() + ".making") : options.output);
  const fs::path top = packed ? staging.Path() / id : staging.Path();
  const fs::path lib = top / "lib";
  fs::remove_all(staging.Path(), error);
  fs::create_directories(lib, error);
  if (error) return Fail("cannot make " + lib.string() + ": " + error.message());
  if (!CopyGameFiles(listed, top, reason)) return Fail(reason);
  if (!AddReleaseFont(options.gameFolder, top, reason)) return Fail(reason);

  std::vector<fs::path> elves;
  for (const char* name : kGamePrograms) {
    const fs::path program = options.engineFolder / name;
    if (!fs::copy_file(program, top / name, error)) {
      return Fail("cannot copy the engine program " + program.string());
    }
    elves.push_back(top / name);
  }
  const Features features = ScanGame(options.gameFolder);
  std::vector<std::string> modules;
  if (features.movie) modules.push_back("libhalcyra-movie.so");
  if (features.midi) modules.push_back("libhalcyra-midi.so");
  if (options.speech) modules.push_back("libhalcyra-speech.so");
  for (const std::string& module : modules) {
    const fs::path found = FindModule(options.engineFolder, module);
    if (found.empty() || !fs::copy_file(found, lib / module, error)) {
      return Fail("cannot find the module " + module + " beside " + options.engineFolder.string());
    }
    elves.push_back(lib / module);
  }
  for (const fs::path& elf : elves) {
    const std::string runPath = elf.parent_path() == lib ? "$ORIGIN" : "$ORIGIN/lib";
    if (!Run({"strip", "--strip-unneeded", elf.string()}) ||
        !Run({"patchelf", "--set-rpath", runPath, elf.string()})) {
      return Fail("cannot strip and place " + elf.string());
    }
  }
  const int bundled = BundleLibraries(elves, lib, reason);
  if (bundled < 0) return Fail(reason);

  const GameIdentity identity = GameIdentity::OfFolder(options.gameFolder.string());
  const fs::path icon = FindIcon(options);
  if (!WriteText(top / "play", LauncherText(id)) ||
      !WriteText(top / (id + ".desktop"), DesktopEntryText(id, ShiftJisToUtf8(identity.Title()))) ||
      icon.empty() || !fs::copy_file(icon, top / (id + ".svg"), error)) {
    return Fail("cannot write the launcher, the desktop entry and the icon");
  }
  fs::permissions(top / "play",
                  fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, error);
  if (!packed) {
    staging.Keep();
  } else if (!Run({"tar", "-czf", options.output.string(), "-C", staging.Path().string(), id})) {
    return Fail("cannot write " + options.output.string());
  }
  std::printf("%s: %zu modules and %d libraries in lib/\n", options.output.string().c_str(),
              modules.size(), bundled);
  return 0;
}

}  // namespace halcyra
