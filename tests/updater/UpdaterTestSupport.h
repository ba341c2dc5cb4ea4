// What the updater's tests share: an installed game in a temporary folder, a reporter that
// records what an update says and answers its question from a list, file operations with
// faults put in, and a process that holds a lock.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "updater/HostUpdateFiles.h"
#include "updater/UpdateReporter.h"

namespace halcyra::updater::testing {

// Bytes as the updater carries them.
std::vector<std::uint8_t> Bytes(const std::string& text);

// A program as small as the updater takes: one loaded segment of this computer's kind (its
// header copied from the running test program) holding body.
std::string ProgramOfThisComputer(const std::string& body);

// Writes halcyra (with the given permission bits), scr.dat and cg.dat under folder/relative.
void InstallGame(const halcyra::testing::TempFolder& folder, const std::string& relative,
                 const std::string& program, unsigned permissions = 0755);

class RecordingReporter : public UpdateReporter {
 public:
  void ShowProgress(std::string_view text) override { progress.emplace_back(text); }
  bool AskRetry(std::string_view question) override;
  void ReportError(std::string_view message) override { errors.emplace_back(message); }

  std::vector<std::string> progress;
  std::vector<std::string> questions;
  std::vector<std::string> errors;
  std::deque<bool> retryAnswers;  // answered in order; cancel when empty
  // Called before answering each question (a test lets the game end there).
  std::function<void()> onQuestion;
};

// The real file operations with one fault put in.
enum class Fault {
  kNone,
  kCannotRename,      // no rename succeeds
  kCannotKeepBackup,  // the old program cannot be renamed to the backup name
  kCannotLink,        // the file system has no second names for a file
  kCannotCreate,      // the program cannot be created
  kShortWrite,        // the write stops one byte short
  kCannotSetTimes,    // the file times cannot be set
  kCloseFails,        // the written bytes do not reach the disk
  kCannotReopen,      // the program cannot be opened again for reading
  kWrongSize,         // the file reads back one byte longer
  kChangedByte,       // the last byte read back differs
};

class FaultyFiles : public HostUpdateFiles {
 public:
  explicit FaultyFiles(Fault fault) : fault_(fault) {}
  bool Rename(const std::string& from, const std::string& to) override;
  bool Link(const std::string& from, const std::string& to) override;
  std::unique_ptr<WritableFile> Create(const std::string& path) override;
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override;

 private:
  Fault fault_;
};

// The real file operations, calling beforeStep with the number (from 1) of each change to the
// disk just before it is made: creating, setting permissions or times, flushing, linking,
// renaming or removing a file, and each half of a write (so a step falls in the middle of every
// write). A test ends the process at one of them, as a crash or a power cut would.
class SteppedFiles : public HostUpdateFiles {
 public:
  explicit SteppedFiles(std::function<void(int)> beforeStep)
      : beforeStep_(std::move(beforeStep)) {}
  bool Remove(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Link(const std::string& from, const std::string& to) override;
  std::unique_ptr<WritableFile> Create(const std::string& path) override;

  // Counts one change and tells beforeStep.
  void Step() { beforeStep_(++steps_); }
  // The changes counted so far.
  int Steps() const { return steps_; }

 private:
  std::function<void(int)> beforeStep_;
  int steps_ = 0;
};

// Runs body in a child process; the signal that ended the child, or -1 when it ended by itself.
// The child leaves with _exit, so nothing of the test runs twice.
int RunInChild(const std::function<void()>& body);

// A child process that holds the named lock until Release (or destruction).
class LockHolder {
 public:
  explicit LockHolder(const std::string& name);
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // True once the child holds the lock.
  bool Holds() const { return holds_; }
  void Release();

 private:
  pid_t pid_ = -1;
  bool holds_ = false;
};

// A lock name of this test process alone, so tests never meet a game that runs.
std::string TestLockName();

}  // namespace halcyra::updater::testing
