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
  std::unique_ptr<WritableFile> Create(const std::string& path) override;
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override;

 private:
  Fault fault_;
};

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
