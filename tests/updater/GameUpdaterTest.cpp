#include "updater/GameUpdater.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/InstanceLock.h"
#include "platform/text/ShiftJis.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/HostUpdateFiles.h"
#include "updater/UpdaterTexts.h"

namespace halcyra::updater {
namespace {

using testing::Bytes;
using testing::Fault;
using testing::FaultyFiles;
using testing::InstallGame;
using testing::RecordingReporter;
using testing::SteppedFiles;

constexpr char kOldProgram[] = "old program";
const std::string kNewProgram =
    testing::ProgramOfThisComputer("new program, one byte longer or shorter than nothing");

class GameUpdaterTest : public ::testing::Test {
 protected:
  UpdateOutcome Update(UpdateFiles& files, const std::string& folder) {
    GameUpdater updater(files, reporter_, program_, lockName_.c_str());
    return updater.UpdateGame(folder);
  }
  UpdateOutcome Update(const std::string& folder) { return Update(files_, folder); }
  std::string Game() const { return folder_.File("game") + "/"; }
  std::string Read(const std::string& name) const { return folder_.Read("game/" + name); }
  bool Exists(const std::string& name) const { return folder_.Exists("game/" + name); }

  halcyra::testing::TempFolder folder_;
  HostUpdateFiles files_;
  RecordingReporter reporter_;
  std::vector<std::uint8_t> program_ = Bytes(kNewProgram);
  std::string lockName_ = testing::TestLockName();
};

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

// 27 December 2007, 03:03:00 in the local time zone.
std::time_t ProgramTime() {
  std::tm local{};
  local.tm_year = 2007 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 27;
  local.tm_hour = 3;
  local.tm_min = 3;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST_F(GameUpdaterTest, InstallsTheProgramKeepsTheOldOneAndSaysItIsCopying) {
  InstallGame(folder_, "game", kOldProgram);
  EXPECT_EQ(Update(Game()), UpdateOutcome::kUpdated);
  EXPECT_EQ(Read("halcyra"), kNewProgram);
  EXPECT_EQ(Read("halcyra.old"), kOldProgram);
  EXPECT_EQ(reporter_.progress, std::vector<std::string>{Tr(texts::kCopying)});
  EXPECT_TRUE(reporter_.errors.empty());
  EXPECT_TRUE(reporter_.questions.empty());
}

TEST_F(GameUpdaterTest, StampsAccessAndWriteTimesWithTheReleaseTime) {
  InstallGame(folder_, "game", kOldProgram);
  ASSERT_EQ(Update(Game()), UpdateOutcome::kUpdated);
  const struct stat info = StatOf(Game() + "halcyra");
  EXPECT_EQ(info.st_mtime, ProgramTime());
  EXPECT_EQ(info.st_atime, ProgramTime());
}

// The new program runs exactly as the old one did, whatever its permission bits.
TEST_F(GameUpdaterTest, TheNewProgramKeepsTheOldOnesPermissions) {
  for (const unsigned permissions : {0755u, 0750u, 0700u}) {
    halcyra::testing::TempFolder folder;
    InstallGame(folder, "game", kOldProgram, permissions);
    GameUpdater updater(files_, reporter_, program_, lockName_.c_str());
    ASSERT_EQ(updater.UpdateGame(folder.File("game")), UpdateOutcome::kUpdated);
    EXPECT_EQ(StatOf(folder.File("game/halcyra")).st_mode & 07777, permissions);
  }
}

TEST_F(GameUpdaterTest, ASecondUpdateKeepsTheProgramItReplacedAsTheBackup) {
  InstallGame(folder_, "game", kOldProgram);
  ASSERT_EQ(Update(Game()), UpdateOutcome::kUpdated);
  const std::string first = kNewProgram;
  const std::string second = testing::ProgramOfThisComputer("the second release");
  program_ = Bytes(second);
  ASSERT_EQ(Update(Game()), UpdateOutcome::kUpdated);
  EXPECT_EQ(Read("halcyra"), second);
  EXPECT_EQ(Read("halcyra.old"), first);
}

TEST_F(GameUpdaterTest, AFolderWithoutTheTrailingSeparatorGetsOne) {
  InstallGame(folder_, "game", kOldProgram);
  EXPECT_EQ(Update(folder_.File("game")), UpdateOutcome::kUpdated);
  EXPECT_EQ(Read("halcyra"), kNewProgram);
  EXPECT_FALSE(folder_.Exists("gamehalcyra"));
}

// Any of the three files missing means the game is not installed there: nothing is touched.
TEST_F(GameUpdaterTest, RefusesAFolderWithoutEveryFileOfAnInstalledGame) {
  for (const char* missing : {"cg.dat", "scr.dat", "halcyra"}) {
    halcyra::testing::TempFolder folder;
    InstallGame(folder, "game", kOldProgram);
    std::filesystem::remove(folder.Path() / "game" / missing);
    RecordingReporter reporter;
    GameUpdater updater(files_, reporter, program_, lockName_.c_str());
    EXPECT_EQ(updater.UpdateGame(folder.File("game")), UpdateOutcome::kFailed) << missing;
    EXPECT_EQ(reporter.errors, std::vector<std::string>{Tr(texts::kNotInstalled)}) << missing;
    EXPECT_FALSE(folder.Exists("game/halcyra.old")) << missing;
    if (folder.Exists("game/halcyra")) {
      EXPECT_EQ(folder.Read("game/halcyra"), kOldProgram) << missing;
    }
  }
}

TEST_F(GameUpdaterTest, RefusesToInstallAnEmptyProgram) {
  InstallGame(folder_, "game", kOldProgram);
  program_.clear();
  EXPECT_EQ(Update(Game()), UpdateOutcome::kFailed);
  EXPECT_EQ(reporter_.errors, std::vector<std::string>{Tr(texts::kEmptyProgram)});
  EXPECT_EQ(Read("halcyra"), kOldProgram);
}

std::string ProgramWith(std::size_t offset, const void* bytes, std::size_t count) {
  std::string program = kNewProgram;
  std::memcpy(program.data() + offset, bytes, count);
  return program;
}

std::string ProgramWithField(std::size_t offset, std::uint16_t value) {
  return ProgramWith(offset, &value, sizeof value);
}

// What an updater must not install: each is refused with the folder left as it was.
TEST_F(GameUpdaterTest, RefusesToInstallWhatIsNoWholeProgramOfThisComputer) {
  const unsigned char otherWordSize = sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64;
  const std::uint16_t otherMachine = EM_S390;
  const struct {
    const char* name;
    std::string program;
  } cases[] = {
      {"a text file", "#!/bin/sh\necho a shell script\n"},
      {"cut to half", kNewProgram.substr(0, kNewProgram.size() / 2)},
      {"cut to its header", kNewProgram.substr(0, 64)},
      {"another machine", ProgramWithField(offsetof(Elf64_Ehdr, e_machine), otherMachine)},
      {"another word size", ProgramWith(EI_CLASS, &otherWordSize, 1)},
      {"an object file", ProgramWithField(offsetof(Elf64_Ehdr, e_type), ET_REL)},
  };
  for (const auto& test : cases) {
    halcyra::testing::TempFolder folder;
    InstallGame(folder, "game", kOldProgram);
    RecordingReporter reporter;
    const std::vector<std::uint8_t> program = Bytes(test.program);
    GameUpdater updater(files_, reporter, program, lockName_.c_str());
    EXPECT_EQ(updater.UpdateGame(folder.File("game")), UpdateOutcome::kFailed) << test.name;
    EXPECT_EQ(reporter.errors, std::vector<std::string>{Tr(texts::kNotAProgram)}) << test.name;
    EXPECT_EQ(folder.Read("game/halcyra"), kOldProgram) << test.name;
    EXPECT_FALSE(folder.Exists("game/halcyra.old")) << test.name;
    EXPECT_FALSE(folder.Exists("game/halcyra.new")) << test.name;
  }
}

// Something other than a plain file at a name the update writes, replaces or reads is named
// before anything changes: nothing is written through a link, no FIFO is waited on, no device
// read, and the folder and the file a link points at stay as they were.
TEST_F(GameUpdaterTest, RefusesByNameWhatIsNoPlainFileBeforeChangingAnything) {
  enum class Kind { kLinkOutside, kFolder, kFifo, kLinkToDevice };
  const struct {
    const char* name;
    Kind kind;
  } cases[] = {
      {"halcyra.new", Kind::kLinkOutside}, {"halcyra.old", Kind::kLinkOutside},
      {"halcyra.old.new", Kind::kLinkOutside}, {"halcyra.old", Kind::kFolder},
      {"halcyra.new", Kind::kFolder}, {"halcyra.new", Kind::kFifo},
      {"halcyra", Kind::kFifo}, {"scr.dat", Kind::kLinkToDevice},
      {"cg.dat", Kind::kFolder},
  };
  for (const auto& test : cases) {
    const std::string when = std::string(test.name) + " kind " + std::to_string(int(test.kind));
    halcyra::testing::TempFolder folder;
    InstallGame(folder, "game", kOldProgram);
    folder.Write("outside", "the player's own file");
    const std::filesystem::path at = folder.Path() / "game" / test.name;
    std::filesystem::remove(at);
    switch (test.kind) {
      case Kind::kLinkOutside: std::filesystem::create_symlink(folder.Path() / "outside", at); break;
      case Kind::kFolder: std::filesystem::create_directory(at); break;
      case Kind::kFifo: ASSERT_EQ(mkfifo(at.c_str(), 0644), 0) << when; break;
      case Kind::kLinkToDevice: std::filesystem::create_symlink("/dev/zero", at); break;
    }
    RecordingReporter reporter;
    GameUpdater updater(files_, reporter, program_, lockName_.c_str());
    EXPECT_EQ(updater.UpdateGame(folder.File("game")), UpdateOutcome::kFailed) << when;
    const std::string expected = std::string(Tr(texts::kNotAFile)) + Utf8ToShiftJis(at.string());
    EXPECT_EQ(reporter.errors, std::vector<std::string>{expected}) << when;
    EXPECT_EQ(folder.Read("outside"), "the player's own file") << when;
    if (std::string(test.name) != "halcyra") {
      EXPECT_EQ(folder.Read("game/halcyra"), kOldProgram) << when;
    }
    EXPECT_EQ(std::filesystem::symlink_status(at).type(),
              test.kind == Kind::kFolder  ? std::filesystem::file_type::directory
              : test.kind == Kind::kFifo ? std::filesystem::file_type::fifo
                                         : std::filesystem::file_type::symlink)
        << when;
  }
}

// Once the new program is in, a backup that cannot be kept is not called a failed update: the
// message says the program is in and names the file that holds the old one.
TEST_F(GameUpdaterTest, ABackupThatCannotBeKeptIsReportedWithTheOldProgramsName) {
  InstallGame(folder_, "game", kOldProgram);
  FaultyFiles files(Fault::kCannotKeepBackup);
  EXPECT_EQ(Update(files, Game()), UpdateOutcome::kFailed);
  EXPECT_EQ(reporter_.errors, std::vector<std::string>{std::string(Tr(texts::kBackupNotKept)) +
                                                       Utf8ToShiftJis(Game() + "halcyra.old.new")});
  EXPECT_EQ(Read("halcyra"), kNewProgram);
  EXPECT_EQ(Read("halcyra.old.new"), kOldProgram);
}

// While another process holds the game's lock the update asks; cancel gives up with the
// folder untouched.
TEST_F(GameUpdaterTest, WhileTheGameRunsCancelGivesUpWithoutTouchingTheFolder) {
  InstallGame(folder_, "game", kOldProgram);
  testing::LockHolder game(InstanceLock::GameFolderLockName(lockName_, folder_.File("game")));
  ASSERT_TRUE(game.Holds());
  EXPECT_EQ(Update(Game()), UpdateOutcome::kCancelled);
  EXPECT_EQ(reporter_.questions, std::vector<std::string>{Tr(texts::kGameRunning)});
  EXPECT_EQ(Read("halcyra"), kOldProgram);
  EXPECT_FALSE(Exists("halcyra.old"));
}

// Retry asks again while the game still runs, and goes on once it has ended.
TEST_F(GameUpdaterTest, RetryGoesOnOnceTheGameHasEnded) {
  InstallGame(folder_, "game", kOldProgram);
  testing::LockHolder game(InstanceLock::GameFolderLockName(lockName_, folder_.File("game")));
  ASSERT_TRUE(game.Holds());
  reporter_.retryAnswers = {true, true};
  reporter_.onQuestion = [&] {
    if (reporter_.questions.size() == 2) game.Release();
  };
  EXPECT_EQ(Update(Game()), UpdateOutcome::kUpdated);
  EXPECT_EQ(reporter_.questions.size(), 2u);
  EXPECT_EQ(Read("halcyra"), kNewProgram);
}

// Where no lock file can be made the game starts without one, so the updater cannot wait for
// it: the update goes on without asking, as it would for a game that is not running.
TEST_F(GameUpdaterTest, WithNoFolderForTheLockTheUpdateGoesOnWithoutAsking) {
  InstallGame(folder_, "game", kOldProgram);
  folder_.Write("a-file", "x");
  const std::string blocked = folder_.File("a-file") + "/below";
  const halcyra::testing::EnvironmentOverride runtime("XDG_RUNTIME_DIR", blocked.c_str());
  const halcyra::testing::EnvironmentOverride state("XDG_STATE_HOME", blocked.c_str());
  const halcyra::testing::EnvironmentOverride cache("XDG_CACHE_HOME", blocked.c_str());
  EXPECT_EQ(Update(Game()), UpdateOutcome::kUpdated);
  EXPECT_TRUE(reporter_.questions.empty());
  EXPECT_EQ(Read("halcyra"), kNewProgram);
}

struct FaultCase {
  const char* name;
  Fault fault;
  const char* message;
  bool withPath;  // the program's path follows the message
};

const FaultCase kFaultCases[] = {
    {"cannot create", Fault::kCannotCreate, Tr(texts::kCannotCreate), false},
    {"short write", Fault::kShortWrite, Tr(texts::kShortWrite), false},
    {"lost on close", Fault::kCloseFails, Tr(texts::kShortWrite), false},
    {"cannot reopen", Fault::kCannotReopen, Tr(texts::kCannotReadBack), true},
    {"wrong size", Fault::kWrongSize, Tr(texts::kSizeDiffers), true},
    {"changed byte", Fault::kChangedByte, Tr(texts::kContentsDiffer), true},
};

// Each fault is reported once with its own message, and the installed program is put back so
// that the game still starts.
TEST_F(GameUpdaterTest, EachWriteOrReadBackFaultIsReportedAndTheOldProgramPutBack) {
  for (const FaultCase& test : kFaultCases) {
    halcyra::testing::TempFolder folder;
    InstallGame(folder, "game", kOldProgram);
    FaultyFiles files(test.fault);
    RecordingReporter reporter;
    GameUpdater updater(files, reporter, program_, lockName_.c_str());
    EXPECT_EQ(updater.UpdateGame(folder.File("game")), UpdateOutcome::kFailed) << test.name;
    const std::string expected =
        std::string(test.message) + (test.withPath ? Utf8ToShiftJis(folder.File("game/halcyra")) : "");
    EXPECT_EQ(reporter.errors, std::vector<std::string>{expected}) << test.name;
    EXPECT_EQ(folder.Read("game/halcyra"), kOldProgram) << test.name;
    EXPECT_EQ(StatOf(folder.File("game/halcyra")).st_mode & 07777, 0755u) << test.name;
  }
}

// Without a backup, creating the new program would empty the only copy of the old one.
TEST_F(GameUpdaterTest, WhenTheOldProgramCannotBeSetAsideNothingIsWritten) {
  InstallGame(folder_, "game", kOldProgram);
  FaultyFiles files(Fault::kCannotRename);
  EXPECT_EQ(Update(files, Game()), UpdateOutcome::kFailed);
  EXPECT_EQ(reporter_.errors, std::vector<std::string>{Tr(texts::kCannotCreate)});
  EXPECT_EQ(Read("halcyra"), kOldProgram);
}

// The file times are a nicety: failing to set them is reported and the update goes on.
TEST_F(GameUpdaterTest, FailingToSetTheTimesIsReportedAndTheUpdateGoesOn) {
  InstallGame(folder_, "game", kOldProgram);
  FaultyFiles files(Fault::kCannotSetTimes);
  EXPECT_EQ(Update(files, Game()), UpdateOutcome::kUpdated);
  EXPECT_EQ(reporter_.errors, std::vector<std::string>{Tr(texts::kCannotSetTime)});
  EXPECT_EQ(Read("halcyra"), kNewProgram);
}

// Where the file system has no second names, the backup is a copy of the old program.
TEST_F(GameUpdaterTest, WithoutLinksTheBackupIsACopyOfTheOldProgram) {
  InstallGame(folder_, "game", kOldProgram, 0750);
  FaultyFiles files(Fault::kCannotLink);
  EXPECT_EQ(Update(files, Game()), UpdateOutcome::kUpdated);
  EXPECT_TRUE(reporter_.errors.empty());
  EXPECT_EQ(Read("halcyra"), kNewProgram);
  EXPECT_EQ(Read("halcyra.old"), kOldProgram);
  EXPECT_EQ(StatOf(Game() + "halcyra.old").st_mode & 07777, 0750u);
}

// On a full disk the earlier backup stays: it is replaced only once the new program is in.
TEST_F(GameUpdaterTest, AFailedWriteKeepsTheEarlierBackupAndLeavesNoTemporaryFile) {
  InstallGame(folder_, "game", kOldProgram);
  folder_.Write("game/halcyra.old", "older program");
  FaultyFiles files(Fault::kShortWrite);
  EXPECT_EQ(Update(files, Game()), UpdateOutcome::kFailed);
  EXPECT_EQ(Read("halcyra"), kOldProgram);
  EXPECT_EQ(Read("halcyra.old"), "older program");
  EXPECT_FALSE(Exists("halcyra.new"));
  EXPECT_FALSE(Exists("halcyra.old.new"));
}

std::string ReadHost(const std::string& path) {
  std::string contents;
  EXPECT_TRUE(ReadWholeFile(path, contents)) << path;
  return contents;
}

// A program in the folder that the game can start: whole, one of the two, and runnable.
void ExpectRunnableProgram(const std::string& game, const std::string& when) {
  const std::string program = ReadHost(game + "halcyra");
  EXPECT_TRUE(program == kOldProgram || program == kNewProgram) << when << ": " << program;
  EXPECT_EQ(StatOf(game + "halcyra").st_mode & 07777, 0755u) << when;
  const std::string backup = ReadHost(game + "halcyra.old");
  EXPECT_TRUE(backup == "older program" || backup == kOldProgram) << when << ": " << backup;
}

// The update that follows a dead one finishes the job and leaves no temporary file behind.
void ExpectANewUpdateCompletes(GameUpdater& updater, const std::string& game,
                               const std::string& when) {
  EXPECT_EQ(updater.UpdateGame(game), UpdateOutcome::kUpdated) << when;
  EXPECT_EQ(ReadHost(game + "halcyra"), kNewProgram) << when;
  EXPECT_FALSE(std::filesystem::exists(game + "halcyra.new")) << when;
  EXPECT_FALSE(std::filesystem::exists(game + "halcyra.old.new")) << when;
}

// The kill table: the updater dies before each of its changes to the disk in turn (and in the
// middle of each write), with and without links; the folder always holds a runnable program.
TEST_F(GameUpdaterTest, DyingAtAnyStepLeavesARunnableProgram) {
  for (const Fault fault : {Fault::kNone, Fault::kCannotLink}) {
    int steps = 0;
    {
      halcyra::testing::TempFolder dry;
      InstallGame(dry, "game", kOldProgram);
      SteppedFiles counting([](int) {});
      GameUpdater updater(counting, reporter_, program_, lockName_.c_str());
      ASSERT_EQ(updater.UpdateGame(dry.File("game")), UpdateOutcome::kUpdated);
      steps = counting.Steps();
    }
    ASSERT_GE(steps, 8);
    for (int dieAt = 1; dieAt <= steps; ++dieAt) {
      const std::string when =
          "died before step " + std::to_string(dieAt) + (fault == Fault::kNone ? "" : " (no links)");
      halcyra::testing::TempFolder folder;
      InstallGame(folder, "game", kOldProgram);
      folder.Write("game/halcyra.old", "older program");
      const std::string game = folder.File("game") + "/";
      const int signal = testing::RunInChild([&] {
        SteppedFiles dying([dieAt](int step) {
          if (step == dieAt) raise(SIGKILL);
        });
        RecordingReporter quiet;
        GameUpdater updater(dying, quiet, program_, lockName_.c_str());
        updater.UpdateGame(game);
      });
      ASSERT_EQ(signal, SIGKILL) << when;
      ExpectRunnableProgram(game, when);
      FaultyFiles files(fault);
      RecordingReporter reporter;
      GameUpdater again(files, reporter, program_, lockName_.c_str());
      ExpectANewUpdateCompletes(again, game, when);
    }
  }
}

// A real kill from outside while the new program is half written.
TEST_F(GameUpdaterTest, AKillInTheMiddleOfTheWriteLeavesTheOldProgram) {
  InstallGame(folder_, "game", kOldProgram);
  folder_.Write("game/halcyra.old", "older program");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    const std::string halfWritten = Game() + "halcyra.new";
    SteppedFiles slowed([&](int) {
      std::error_code error;
      if (std::filesystem::file_size(halfWritten, error) != program_.size() / 2 || error) return;
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      for (;;) pause();
    });
    RecordingReporter quiet;
    GameUpdater updater(slowed, quiet, program_, lockName_.c_str());
    updater.UpdateGame(Game());
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  const bool halfway = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(halfway);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(folder_.Read("game/halcyra.new").size(), program_.size() / 2);
  ExpectRunnableProgram(Game(), "killed");
  EXPECT_EQ(Read("halcyra"), kOldProgram);
  GameUpdater again(files_, reporter_, program_, lockName_.c_str());
  ExpectANewUpdateCompletes(again, Game(), "after the kill");
}

TEST(FolderWithSeparatorTest, AddsASeparatorOnlyWhereOneIsMissing) {
  EXPECT_EQ(FolderWithSeparator("/games/md"), "/games/md/");
  EXPECT_EQ(FolderWithSeparator("/games/md/"), "/games/md/");
  EXPECT_EQ(FolderWithSeparator("/"), "/");
  EXPECT_EQ(FolderWithSeparator(""), "");
}

}  // namespace
}  // namespace halcyra::updater
