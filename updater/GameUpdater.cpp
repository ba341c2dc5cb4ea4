#include "updater/GameUpdater.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/ShiftJis.h"
#include "resource/CMutex.h"
#include "updater/UpdaterTexts.h"

namespace halcyra::updater {
namespace {

// The files an installed game always has beside its program.
constexpr const char* kInstalledFiles[] = {kProgramName, "scr.dat", "cg.dat"};
// New programs are runnable by everyone when the installed one's bits cannot be read.
constexpr unsigned kRunnable = 0755;

}  // namespace

std::string FolderWithSeparator(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

GameUpdater::GameUpdater(UpdateFiles& files, UpdateReporter& reporter,
                         std::span<const std::uint8_t> program, const char* lockName)
    : files_(files), reporter_(reporter), program_(program), lockName_(lockName) {}

UpdateOutcome GameUpdater::UpdateGame(const std::string& folder) {
  CMutex lock;
  if (!WaitUntilTheGameIsClosed(lock)) return UpdateOutcome::kCancelled;
  const std::string dir = FolderWithSeparator(folder);
  if (!IsInstalled(dir)) return UpdateOutcome::kFailed;
  if (program_.empty()) {
    Fail(texts::kEmptyProgram);
    return UpdateOutcome::kFailed;
  }
  const std::string target = dir + kProgramName;
  const std::string backup = dir + kBackupName;
  unsigned permissions = kRunnable;
  if (!SetAsideInstalledProgram(target, backup, permissions)) return UpdateOutcome::kFailed;
  reporter_.ShowProgress(texts::kCopying);
  if (!WriteProgram(target, permissions) || !VerifyProgram(target)) {
    PutBackInstalledProgram(target, backup);
    return UpdateOutcome::kFailed;
  }
  return UpdateOutcome::kUpdated;
}

// The game holds its lock while it runs; taking it here proves that it does not. A lock that
// cannot be made at all tells nothing: the game starts without it too, so only a live holder
// counts as the running game.
bool GameUpdater::WaitUntilTheGameIsClosed(CMutex& lock) {
  while (!lock.Create(lockName_)) {
    if (!lock.HeldElsewhere()) {
      std::fprintf(stderr, "updater: %s; the game is taken as closed\n", lock.Problem().c_str());
      return true;
    }
    if (!reporter_.AskRetry(texts::kGameRunning)) return false;
  }
  return true;
}

bool GameUpdater::IsInstalled(const std::string& dir) {
  const auto opened = std::count_if(std::begin(kInstalledFiles), std::end(kInstalledFiles),
                                    [&](const char* name) { return files_.CanRead(dir + name); });
  if (opened == std::ssize(kInstalledFiles)) return true;
  return Fail(texts::kNotInstalled);
}

// The installed program becomes the backup, replacing an older backup. When it cannot be set
// aside, nothing is written: creating the new program would empty the only copy of the old one.
bool GameUpdater::SetAsideInstalledProgram(const std::string& target, const std::string& backup,
                                           unsigned& permissions) {
  files_.PermissionsOf(target, permissions);
  files_.Remove(backup);
  if (files_.Rename(target, backup)) return true;
  return Fail(texts::kCannotCreate);
}

bool GameUpdater::WriteProgram(const std::string& target, unsigned permissions) {
  const std::unique_ptr<WritableFile> file = files_.Create(target);
  if (file == nullptr) return Fail(texts::kCannotCreate);
  const bool written = file->Write(program_.data(), program_.size()) == program_.size() &&
                       file->SetPermissions(permissions);
  if (!written) return Fail(texts::kShortWrite);
  if (!file->SetTimes(kProgramTime)) reporter_.ReportError(texts::kCannotSetTime);
  if (!file->Close()) return Fail(texts::kShortWrite);
  return true;
}

bool GameUpdater::VerifyProgram(const std::string& target) {
  const std::unique_ptr<ReadableFile> file = files_.OpenForReading(target);
  if (file == nullptr) return Fail(texts::kCannotReadBack, target);
  std::uint64_t size = 0;
  if (!file->Size(size) || size != program_.size()) return Fail(texts::kSizeDiffers, target);
  const std::unique_ptr<std::uint8_t[]> contents(new (std::nothrow) std::uint8_t[program_.size()]);
  if (contents == nullptr) return Fail(texts::kNoMemory, target);
  if (file->Read(contents.get(), program_.size()) != program_.size())
    return Fail(texts::kCannotReadBack, target);
  if (!std::equal(program_.begin(), program_.end(), contents.get()))
    return Fail(texts::kContentsDiffer, target);
  return true;
}

void GameUpdater::PutBackInstalledProgram(const std::string& target, const std::string& backup) {
  files_.Remove(target);
  files_.Rename(backup, target);
}

bool GameUpdater::Fail(std::string_view message) {
  reporter_.ReportError(message);
  return false;
}

// Paths are host paths (UTF-8); the messages are Shift-JIS.
bool GameUpdater::Fail(std::string_view message, const std::string& path) {
  return Fail(std::string(message) + Utf8ToShiftJis(path));
}

}  // namespace halcyra::updater
