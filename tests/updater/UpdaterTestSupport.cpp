/*
 * Holds the helpers the updater tests share: small programs carrying this machine's ELF header,
 * game folders on disk, a reporter that answers retry questions from a queue, and file layers that
 * either inject one fault or call Step before each operation. FaultyFiles and SteppedFiles derive
 * from HostUpdateFiles and wrap each file they open, so the same fault or stepping carries on into
 * later writes and reads. RunInChild and LockHolder fork children that leave through _exit, so the
 * test body never runs twice.
 */
#include "tests/updater/UpdaterTestSupport.h"

#include <elf.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <type_traits>

#include "platform/files/FileSystem.h"
#include "resource/CMutex.h"
#include "updater/GameUpdater.h"

namespace halcyra::updater::testing {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {

// Pointer size picks the ELF class: 8-byte pointers use the 64-bit header and segment structures,
// anything else the 32-bit ones.
constexpr bool kWide = sizeof(void*) == 8;
using FileHeader = std::conditional_t<kWide, Elf64_Ehdr, Elf32_Ehdr>;
using SegmentHeader = std::conditional_t<kWide, Elf64_Phdr, Elf32_Phdr>;

}  // namespace

// Only the running program's file header is read: the test program is hundreds of megabytes,
// and every test process builds these programs while it starts.
std::string ProgramOfThisComputer(const std::string& body) {
  // Reading this program's own header keeps its identification bytes and machine; every layout
  // field is then rewritten for a single segment.
  FileHeader header{};
  std::ifstream own("/proc/self/exe", std::ios::binary);
  own.read(reinterpret_cast<char*>(&header), sizeof header);
  header.e_type = ET_DYN;
  // On a 64-bit build the 64-byte file header and the 56-byte segment header put the entry at 120,
  // where the body starts.
  header.e_entry = sizeof(FileHeader) + sizeof(SegmentHeader);
  header.e_phoff = sizeof(FileHeader);
  header.e_phentsize = sizeof(SegmentHeader);
  header.e_phnum = 1;
  header.e_shoff = 0;
  header.e_shentsize = 0;
  header.e_shnum = 0;
  header.e_shstrndx = 0;
  SegmentHeader segment{};
  segment.p_type = PT_LOAD;
  segment.p_offset = 0;
  // The one segment covers the whole file from offset 0; with the 11-byte "new program" body on
  // 64-bit that is 120 + 11 = 131 bytes.
  segment.p_filesz = sizeof header + sizeof segment + body.size();
  segment.p_memsz = segment.p_filesz;
  std::string program(reinterpret_cast<const char*>(&header), sizeof header);
  program.append(reinterpret_cast<const char*>(&segment), sizeof segment);
  return program + body;
}

void InstallGame(const halcyra::testing::TempFolder& folder, const std::string& relative,
                 const std::string& program, unsigned permissions) {
  folder.Write(relative + "/halcyra", program);
  folder.Write(relative + "/scr.dat", "scripts");
  folder.Write(relative + "/cg.dat", "pictures");
  // Only the program file gets the requested mode; the two data files keep the mode Write gave
  // them.
  std::filesystem::permissions(folder.Path() / relative / "halcyra",
                               static_cast<std::filesystem::perms>(permissions));
}

// Records the question, then runs onQuestion so a test can act at that moment; with no answers
// left it gives up by returning false.
bool RecordingReporter::AskRetry(std::string_view question) {
  questions.emplace_back(question);
  if (onQuestion) onQuestion();
  if (retryAnswers.empty()) return false;
  const bool retry = retryAnswers.front();
  retryAnswers.pop_front();
  return retry;
}

namespace {

class FaultyWritableFile : public WritableFile {
 public:
  FaultyWritableFile(std::unique_ptr<WritableFile> file, Fault fault)
      : file_(std::move(file)), fault_(fault) {}
  std::size_t Write(const void* buffer, std::size_t count) override {
    // kShortWrite hands the real file one byte fewer, so the caller sees a count one less than it
    // asked for.
    return file_->Write(buffer, fault_ == Fault::kShortWrite ? count - 1 : count);
  }
  bool SetTimes(const LocalTime& time) override {
    // The fault is checked first, so a faulted file never has its times set.
    return fault_ != Fault::kCannotSetTimes && file_->SetTimes(time);
  }
  bool SetPermissions(unsigned permissions) override { return file_->SetPermissions(permissions); }
  // The real file is closed before the fault is checked, so it is closed even when failure is
  // reported.
  bool Close() override { return file_->Close() && fault_ != Fault::kCloseFails; }

 private:
  std::unique_ptr<WritableFile> file_;
  Fault fault_;
};

class FaultyReadableFile : public ReadableFile {
 public:
  FaultyReadableFile(std::unique_ptr<ReadableFile> file, Fault fault)
      : file_(std::move(file)), fault_(fault) {}
  bool Size(std::uint64_t& size) override {
    if (!file_->Size(size)) return false;
    // Reports one byte more than the file holds.
    if (fault_ == Fault::kWrongSize) ++size;
    return true;
  }
  std::size_t Read(void* buffer, std::size_t count) override {
    const std::size_t read = file_->Read(buffer, count);
    // Flips the lowest bit of the last byte of each non-empty read, for example 0x6E to 0x6F.
    if (fault_ == Fault::kChangedByte && read > 0) static_cast<std::uint8_t*>(buffer)[read - 1] ^= 0x01;
    return read;
  }

 private:
  std::unique_ptr<ReadableFile> file_;
  Fault fault_;
};

}  // namespace

bool FaultyFiles::Rename(const std::string& from, const std::string& to) {
  // kCannotKeepBackup fails only the renames whose target ends in the backup name; every other
  // rename goes through.
  const bool backup = to.ends_with(kBackupName);
  return fault_ != Fault::kCannotRename && !(fault_ == Fault::kCannotKeepBackup && backup) &&
         HostUpdateFiles::Rename(from, to);
}

bool FaultyFiles::Link(const std::string& from, const std::string& to) {
  return fault_ != Fault::kCannotLink && HostUpdateFiles::Link(from, to);
}

std::unique_ptr<WritableFile> FaultyFiles::Create(const std::string& path) {
  // Refused before the disk is touched; when the real create fails, its null is passed on
  // unwrapped.
  if (fault_ == Fault::kCannotCreate) return nullptr;
  std::unique_ptr<WritableFile> file = HostUpdateFiles::Create(path);
  if (file == nullptr) return nullptr;
  return std::make_unique<FaultyWritableFile>(std::move(file), fault_);
}

std::unique_ptr<ReadableFile> FaultyFiles::OpenForReading(const std::string& path) {
  if (fault_ == Fault::kCannotReopen) return nullptr;
  std::unique_ptr<ReadableFile> file = HostUpdateFiles::OpenForReading(path);
  if (file == nullptr) return nullptr;
  return std::make_unique<FaultyReadableFile>(std::move(file), fault_);
}

namespace {

class SteppedWritableFile : public WritableFile {
 public:
  SteppedWritableFile(std::unique_ptr<WritableFile> file, SteppedFiles& files)
      : file_(std::move(file)), files_(files) {}
  std::size_t Write(const void* buffer, std::size_t count) override {
    // Each write is split in two with a Step before each half, so 7 bytes go as 3 then 4; a short
    // first half returns at once, without the second Step.
    const std::size_t half = count / 2;
    files_.Step();
    const std::size_t first = file_->Write(buffer, half);
    if (first != half) return first;
    files_.Step();
    return first + file_->Write(static_cast<const std::uint8_t*>(buffer) + half, count - half);
  }
  bool SetTimes(const LocalTime& time) override {
    files_.Step();
    return file_->SetTimes(time);
  }
  bool SetPermissions(unsigned permissions) override {
    files_.Step();
    return file_->SetPermissions(permissions);
  }
  bool Close() override {
    files_.Step();
    return file_->Close();
  }

 private:
  std::unique_ptr<WritableFile> file_;
  // Refers back to the SteppedFiles that created it, which must outlive this file.
  SteppedFiles& files_;
};

}  // namespace

// Step is called before the operation, so Step calls keep pace with the disk changes.
bool SteppedFiles::Remove(const std::string& path) {
  Step();
  return HostUpdateFiles::Remove(path);
}

bool SteppedFiles::Rename(const std::string& from, const std::string& to) {
  Step();
  return HostUpdateFiles::Rename(from, to);
}

bool SteppedFiles::Link(const std::string& from, const std::string& to) {
  Step();
  return HostUpdateFiles::Link(from, to);
}

std::unique_ptr<WritableFile> SteppedFiles::Create(const std::string& path) {
  Step();
  std::unique_ptr<WritableFile> file = HostUpdateFiles::Create(path);
  if (file == nullptr) return nullptr;
  // The created file is wrapped so its writes, times, permissions and close also call Step.
  return std::make_unique<SteppedWritableFile>(std::move(file), *this);
}

// Returns the signal that ended the child, or -1 when fork or waitpid fails or the child ended
// without a signal, which includes the _exit(0) after body returns.
int RunInChild(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

// The child takes the lock, says so through a pipe and sleeps until it is ended; it leaves
// with _exit, so nothing of the test runs twice.
LockHolder::LockHolder(const std::string& name) {
  int channel[2];
  if (pipe(channel) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(channel[0]);
    CMutex lock;
    const char held = lock.Create(name) ? 1 : 0;
    // A failed lock or report ends the child with status 1, and the parent then reads a 0 or end
    // of file.
    if (write(channel[1], &held, 1) != 1 || held == 0) _exit(1);
    for (;;) pause();
  }
  close(channel[1]);
  char held = 0;
  // The blocking read makes the constructor wait for the child's report, so when Holds is true the
  // lock is already taken before the test goes on.
  holds_ = pid_ > 0 && read(channel[0], &held, 1) == 1 && held == 1;
  close(channel[0]);
}

void LockHolder::Release() {
  if (pid_ <= 0) return;
  // SIGKILL ends the paused child and waitpid reaps it; resetting pid_ makes a second Release do
  // nothing.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  holds_ = false;
}

std::string TestLockName() { return "updater-test-" + std::to_string(getpid()); }

}  // namespace halcyra::updater::testing
