#include "updater/GameUpdater.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/ElfImage.h"
#include "platform/files/InstanceLock.h"
#include "platform/text/ShiftJis.h"
#include "resource/CMutex.h"
#include "updater/UpdaterTexts.h"

namespace halcyra::updater {
namespace {

// The files an installed game always has beside its program.
constexpr const char* kInstalledFiles[] = {kProgramName, "scr.dat", "cg.dat"};
// The names an update writes or replaces besides the program; each must be a plain file or
// nothing, as a link there would carry the writes outside the game and a folder would stop the
// update halfway.
constexpr const char* kReplacedFiles[] = {kNewProgramName, kBackupName, kNewBackupName};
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
  if (!WaitUntilTheGameIsClosed(lock, folder)) return UpdateOutcome::kCancelled;
  const std::string dir = FolderWithSeparator(folder);
  if (!IsInstalled(dir) || !OnlyFilesStandInTheWay(dir) || !CarriesARunnableProgram()) {
    return UpdateOutcome::kFailed;
  }
  reporter_.ShowProgress(Tr(texts::kCopying));
  if (!WriteFiles(dir) || !PutProgramInPlace(dir)) {
    RemoveTemporaryFiles(dir);
    return UpdateOutcome::kFailed;
  }
  return KeepBackup(dir) ? UpdateOutcome::kUpdated : UpdateOutcome::kFailed;
}

// The game holds its lock while it runs; taking it here proves that it does not. A lock that
// cannot be made at all tells nothing: the game starts without it too, so only a live holder
// counts as the running game.
bool GameUpdater::WaitUntilTheGameIsClosed(CMutex& lock, const std::string& folder) {
  const std::string name = InstanceLock::GameFolderLockName(lockName_, folder);
  while (!lock.Create(name)) {
    if (!lock.HeldElsewhere()) {
      std::fprintf(stderr, "updater: %s; the game is taken as closed\n", lock.Problem().c_str());
      return true;
    }
    if (!reporter_.AskRetry(Tr(texts::kGameRunning))) return false;
  }
  return true;
}

// A FIFO or a device in the place of an installed file is named, not waited on or read.
bool GameUpdater::IsInstalled(const std::string& dir) {
  for (const char* name : kInstalledFiles) {
    if (files_.KindOf(dir + name, true) == EntryKind::kOther)
      return Fail(Tr(texts::kNotAFile), dir + name);
  }
  const auto opened = std::count_if(std::begin(kInstalledFiles), std::end(kInstalledFiles),
                                    [&](const char* name) { return files_.CanRead(dir + name); });
  if (opened == std::ssize(kInstalledFiles)) return true;
  return Fail(Tr(texts::kNotInstalled));
}

bool GameUpdater::OnlyFilesStandInTheWay(const std::string& dir) {
  for (const char* name : kReplacedFiles) {
    if (files_.KindOf(dir + name, false) == EntryKind::kOther)
      return Fail(Tr(texts::kNotAFile), dir + name);
  }
  return true;
}

bool GameUpdater::CarriesARunnableProgram() {
  if (program_.empty()) return Fail(Tr(texts::kEmptyProgram));
  if (!IsWholeElfOfThisComputer(program_, ElfKind::kProgram)) return Fail(Tr(texts::kNotAProgram));
  return true;
}

// Both new files beside the program, whole and on the disk; the folder itself is unchanged.
bool GameUpdater::WriteFiles(const std::string& dir) {
  const std::string target = dir + kProgramName;
  unsigned permissions = kRunnable;
  return CopyInstalledProgram(target, dir + kNewBackupName, permissions) &&
         WriteFile(dir + kNewProgramName, program_, permissions, true) &&
         VerifyProgram(dir + kNewProgramName, target);
}

// The backup-to-be: a second name of the installed program, or where the file system has no
// such names a copy of its bytes and permission bits. Without it nothing is written, as an
// update must not lose the only copy of the old program.
bool GameUpdater::CopyInstalledProgram(const std::string& target, const std::string& copy,
                                       unsigned& permissions) {
  files_.PermissionsOf(target, permissions);
  files_.Remove(copy);
  if (files_.Link(target, copy)) return true;
  const std::unique_ptr<ReadableFile> file = files_.OpenForReading(target);
  std::uint64_t size = 0;
  if (file == nullptr || !file->Size(size)) return Fail(Tr(texts::kCannotCreate));
  const std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size]);
  if (bytes == nullptr) return Fail(Tr(texts::kNoMemory), target);
  if (file->Read(bytes.get(), size) != size) return Fail(Tr(texts::kCannotCreate));
  return WriteFile(copy, {bytes.get(), static_cast<std::size_t>(size)}, permissions, false);
}

// stamp: give the file the release's times. A file left at path by an updater that died goes
// first, so that the file is created new.
bool GameUpdater::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            unsigned permissions, bool stamp) {
  files_.Remove(path);
  const std::unique_ptr<WritableFile> file = files_.Create(path);
  if (file == nullptr) return Fail(Tr(texts::kCannotCreate));
  const bool written = file->Write(bytes.data(), bytes.size()) == bytes.size() &&
                       file->SetPermissions(permissions);
  if (!written) return Fail(Tr(texts::kShortWrite));
  if (stamp && !file->SetTimes(kProgramTime)) reporter_.ReportError(Tr(texts::kCannotSetTime));
  if (!file->Close()) return Fail(Tr(texts::kShortWrite));
  return true;
}

// Reads written back; the messages name target, the program the person knows.
bool GameUpdater::VerifyProgram(const std::string& written, const std::string& target) {
  const std::unique_ptr<ReadableFile> file = files_.OpenForReading(written);
  if (file == nullptr) return Fail(Tr(texts::kCannotReadBack), target);
  std::uint64_t size = 0;
  if (!file->Size(size) || size != program_.size()) return Fail(Tr(texts::kSizeDiffers), target);
  const std::unique_ptr<std::uint8_t[]> contents(new (std::nothrow) std::uint8_t[program_.size()]);
  if (contents == nullptr) return Fail(Tr(texts::kNoMemory), target);
  if (file->Read(contents.get(), program_.size()) != program_.size())
    return Fail(Tr(texts::kCannotReadBack), target);
  if (!std::equal(program_.begin(), program_.end(), contents.get()))
    return Fail(Tr(texts::kContentsDiffer), target);
  return true;
}

// Each rename replaces its file at once. The new program goes in first: until it is in, the
// folder holds the old program and the old backup untouched.
bool GameUpdater::PutProgramInPlace(const std::string& dir) {
  if (!files_.Rename(dir + kNewProgramName, dir + kProgramName))
    return Fail(Tr(texts::kCannotCreate));
  return true;
}

// The new program is in by now, so a failure here says so and leaves the old program under
// its temporary name rather than losing it.
bool GameUpdater::KeepBackup(const std::string& dir) {
  if (files_.Rename(dir + kNewBackupName, dir + kBackupName)) return true;
  return Fail(Tr(texts::kBackupNotKept), dir + kNewBackupName);
}

void GameUpdater::RemoveTemporaryFiles(const std::string& dir) {
  files_.Remove(dir + kNewProgramName);
  files_.Remove(dir + kNewBackupName);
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
