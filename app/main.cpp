// The game program. Built twice: HALCYRA_FORCE_SOFTWARE selects the software-only build.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameCommandLine.h"
#include "app/Program.h"
#include "platform/EngineVersion.h"
#include "platform/files/FileSystem.h"
#include "platform/files/GameFolderKey.h"
#include "platform/window/SdlPlatform.h"
#include "platform/window/TerminationSignals.h"

namespace {

// The program as it would stand in the game folder: the folder decides where the game, its saves
// and its settings are; the program's own name decides the settings file's name.
std::string ProgramPathIn(const std::string& gameFolder, const std::string& executablePath) {
  const std::filesystem::path program = std::filesystem::path(executablePath).filename();
  return (std::filesystem::absolute(gameFolder) / program).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string programName = std::filesystem::path(argv[0]).filename().string();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const halcyra::GameCommandLine line = halcyra::GameCommandLine::Parse(arguments);
  switch (line.GetMode()) {
    case halcyra::GameCommandLine::Mode::kHelp:
      std::fputs(halcyra::GameCommandLine::Usage(programName).c_str(), stdout);
      return halcyra::kExitNormal;
    case halcyra::GameCommandLine::Mode::kVersion:
      std::printf("halcyra %s\n", halcyra::EngineVersion());
      return halcyra::kExitNormal;
    case halcyra::GameCommandLine::Mode::kUsageError:
      std::fprintf(stderr, "%s: %s\n%s", programName.c_str(), line.Error().c_str(),
                   halcyra::GameCommandLine::Usage(programName).c_str());
      return halcyra::kGameUsageError;
    case halcyra::GameCommandLine::Mode::kPlay: break;
  }
  std::error_code error;
  if (!line.GameFolder().empty() && !std::filesystem::is_directory(line.GameFolder(), error)) {
    std::fprintf(stderr, "%s: the game folder \"%s\" does not exist\n", programName.c_str(),
                 line.GameFolder().c_str());
    return halcyra::kGameUsageError;
  }
  // Before the window system starts, so that a signal ends the game through its own quit.
  halcyra::InstallTerminationHandlers();
  halcyra::ProgramOptions options;
  options.form.forceSoftware = HALCYRA_FORCE_SOFTWARE != 0;
  options.form.executablePath = halcyra::ExecutablePath();
  if (!line.GameFolder().empty()) {
    options.form.executablePath = ProgramPathIn(line.GameFolder(), options.form.executablePath);
  }
  options.form.windowed = line.Windowed();
  options.form.language = line.Language();
  options.form.keepLog = true;
  // The updater finds the installed game through this record; a game that cannot write it
  // still starts.
  if (!options.form.executablePath.empty()) {
    halcyra::GameFolderKey(halcyra::GameFolderKey::UserConfigFolder())
        .Write(std::filesystem::path(options.form.executablePath).parent_path().string());
  }
  options.form.arguments = arguments;
  // The software build copies finished frames to the window and needs no graphics driver.
  const auto renderer = options.form.forceSoftware ? halcyra::WindowRenderer::kSoftware
                                                   : halcyra::WindowRenderer::kBestOffered;
  return halcyra::RunProgram(options,
                             [renderer] { return std::make_unique<halcyra::SdlPlatform>(renderer); });
}
