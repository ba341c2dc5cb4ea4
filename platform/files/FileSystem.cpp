/*
 * Turns game paths (Shift-JIS, backslash-separated, perhaps with a drive) into host paths by
 * splitting them with awareness of Shift-JIS and resolving each component against the disk without
 * regard to ASCII case. While a game runs, a gate limits which game paths may be read: relative
 * ones that never climb, the player's files, and the dropped files that GamePathOfHostFile
 * recorded. Writes go through a temporary file, fsync and rename, and RemoveStaleTemporaryFiles
 * clears what that scheme leaves behind. Reads open only regular files, reporting each other kind
 * once. OpticalDriveFolders reads the mount table through the same reader.
 */
#include "platform/files/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "platform/files/GameLog.h"
#include "platform/files/PlayerFiles.h"
#include "platform/text/ShiftJis.h"
#include "platform/text/ShiftJisText.h"

namespace halcyra {
namespace {

// True for a letter followed by ':', as in "C:"; the rest of the path is not looked at.
bool IsDrivePrefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(path[0])) != 0;
}

// Splits on both '\\' and '/' and keeps empty components: "a\\\\b" gives "a", "", "b", a leading
// separator gives an empty first component, and an empty path gives one empty component. A lead
// byte at the very end has no trail byte and goes through the other branches.
std::vector<std::string> SplitGamePath(std::string_view path) {
  std::vector<std::string> components;
  std::string current;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    // A trail byte equal to '\\' (as in "ソ") is no separator.
    if (IsShiftJisLeadByte(byte) && i + 1 < path.size()) {
      current += path[i];
      current += path[++i];
    } else if (byte == '\\' || byte == '/') {
      components.push_back(current);
      current.clear();
    } else {
      current += path[i];
    }
  }
  components.push_back(current);
  return components;
}

// Set while a game runs; the game runs on one thread.
bool keepGamePathsInGame = false;
// Game paths that GamePathOfHostFile returned; they stay admitted across KeepGamePathsInGame
// calls, which clear only refusedPaths.
std::set<std::string> handedOutPaths;
// Names already reported as refused, so that each is reported once until KeepGamePathsInGame is
// called again.
std::set<std::string> refusedPaths;

bool IsRootedGamePath(std::string_view path) {
  return !path.empty() && (path[0] == '\\' || path[0] == '/');
}

// Only a relative path with no ".." component passes. "a\\..b" passes since "..b" is not "..",
// "a\\..\\b" fails, and "." components are allowed.
bool StaysBelow(std::string_view path) {
  if (IsDrivePrefix(path) || IsRootedGamePath(path)) return false;
  for (const std::string& component : SplitGamePath(path)) {
    if (component == "..") return false;
  }
  return true;
}

// The player's folder is compared byte for byte as a prefix. A folder of one byte or none admits
// nothing, and what follows the folder must stay below it: with folder "saves/", "saves/x.sav"
// leaves "x.sav", which passes.
bool IsPlayerFile(std::string_view path) {
  const std::string folder = PlayerFilePath("");
  return folder.size() > 1 && path.substr(0, folder.size()) == folder &&
         StaysBelow(path.substr(folder.size()));
}

// lstat, so a dangling symbolic link still counts as existing and is kept as written instead of
// being searched for in another case.
bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The entry of a folder that equals name without regard to ASCII case; the smallest such name
// when several do, so the choice does not depend on the folder's order. Empty when none does.
std::string FindCaseInsensitive(const std::string& folder, const std::string& name) {
  // An empty folder means the working folder, as for a relative game path.
  DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return {};
  std::string best;
  while (const dirent* entry = readdir(directory)) {
    const std::string candidate = entry->d_name;
    // The byte order breaks ties: of "Readme" and "README", "README" wins since 'E' sorts before
    // 'e'.
    if (EqualIgnoringAsciiCase(candidate, name) && (best.empty() || candidate < best)) {
      best = candidate;
    }
  }
  closedir(directory);
  return best;
}

// Joins without doubling a slash: Join("/", "a") is "/a", and Join("", "a") is "a".
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// localtime_r counts years from 1900 and months from 0, so both are shifted; tm_mon 11 gives month
// 12.
bool ToLocalTime(std::time_t seconds, LocalTime& time) {
  std::tm parts{};
  if (localtime_r(&seconds, &parts) == nullptr) return false;
  time.year = parts.tm_year + 1900;
  time.month = parts.tm_mon + 1;
  time.day = parts.tm_mday;
  time.hour = parts.tm_hour;
  time.minute = parts.tm_min;
  time.second = parts.tm_sec;
  return true;
}

// write may take fewer bytes than asked, so it loops. A write of zero bytes sets ENOSPC, so that
// Failed reports a reason and not a stale errno.
bool WriteAll(int descriptor, std::string_view contents) {
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = write(descriptor, contents.data() + written, contents.size() - written);
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// Notes errno's text when asked to; always false.
bool Failed(std::string* reason) {
  // errno 0 names no error, so the reason says "unknown error" instead.
  if (reason != nullptr) *reason = errno == 0 ? "unknown error" : std::strerror(errno);
  return false;
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The mount table writes space, tab, newline and backslash in names as three octal digits.
std::string UnescapeMountField(const std::string& field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The test i + 3 < size keeps all three digits inside the field; "/media/My\\040Disc" gives
    // "/media/My Disc", since 0*64 + 4*8 + 0 is 32, a space.
    if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) &&
        IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
      text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

// The rename itself is an entry of the folder: flushing the folder makes it last through a
// power cut, not only the file's bytes.
void FlushFolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  // The folder of "save.dat" is ".", of "/save.dat" is "/", and of "a/b/save.dat" is "a/b".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is passed over: the rename has already taken place.
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace

std::string HostPath(std::string_view gamePath) {
  bool absolute = false;
  // The drive is dropped, and whether the path is rooted is read after it, so "C:\\x" gives "/x"
  // and "C:x" gives "x".
  if (IsDrivePrefix(gamePath)) {
    gamePath.remove_prefix(2);
    absolute = !gamePath.empty() && (gamePath[0] == '\\' || gamePath[0] == '/');
  } else {
    absolute = !gamePath.empty() && (gamePath[0] == '\\' || gamePath[0] == '/');
  }
  const std::vector<std::string> components = SplitGamePath(gamePath);
  std::string resolved = absolute ? "/" : "";
  bool resolving = true;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string name = ShiftJisToUtf8(components[i]);
    // Empty components from a leading or doubled separator are skipped, so "a\\\\b" maps to "a/b".
    if (name.empty()) continue;
    std::string next = Join(resolved, name);
    // Once a component matches nothing, nothing below it can exist, so the remaining components
    // are joined as written without searching. "." and ".." are never searched for.
    if (resolving && name != "." && name != ".." && !Exists(next)) {
      const std::string match = FindCaseInsensitive(resolved, name);
      if (match.empty()) {
        resolving = false;
      } else {
        next = Join(resolved, match);
      }
    }
    resolved = next;
  }
  return resolved;
}

// stat follows links, so a dropped link to a regular file is accepted.
std::string GamePathOfHostFile(const std::string& hostPath) {
  struct stat dropped {};
  if (stat(hostPath.c_str(), &dropped) != 0 || !S_ISREG(dropped.st_mode)) return {};
  // A name that Shift-JIS cannot hold, or that holds a "\\", maps back to another file or to none,
  // and the identity check below turns it away.
  std::string gamePath = Utf8ToShiftJis(hostPath);
  // Compared by identity, not by text: HostPath folds doubled separators and a written drive.
  struct stat named {};
  if (stat(HostPath(gamePath).c_str(), &named) != 0 || named.st_dev != dropped.st_dev ||
      named.st_ino != dropped.st_ino) {
    return {};
  }
  // Recorded so that GamePathAllowed admits this path even while game paths are kept in the game.
  handedOutPaths.insert(gamePath);
  return gamePath;
}

// Either way, the refused names are forgotten, so the next game reports its refusals afresh.
void KeepGamePathsInGame(bool keep) {
  keepGamePathsInGame = keep;
  refusedPaths.clear();
}

bool GamePathAllowed(std::string_view gamePath) {
  if (!keepGamePathsInGame || StaysBelow(gamePath) || IsPlayerFile(gamePath) ||
      handedOutPaths.count(std::string(gamePath)) != 0) {
    return true;
  }
  // insert's second is true only the first time a name is refused, so each name goes to standard
  // error and the log once.
  if (refusedPaths.insert(std::string(gamePath)).second) {
    const std::string refusal =
        ShiftJisToUtf8(gamePath) + " names a file outside the game folder; it is not read";
    std::fprintf(stderr, "halcyra: %s\n", refusal.c_str());
    GameLog::Write(refusal);
  }
  return false;
}

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  // readlink returns a length and no terminator, so the string is built from that length; a length
  // of 0 or less gives empty.
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool ChangeDirectory(const std::string& hostFolder) { return chdir(hostFolder.c_str()) == 0; }

bool FileWriteTime(const std::string& hostPath, LocalTime& time) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return false;
  return ToLocalTime(info.st_mtime, time);
}

bool FileWriteTimeOfOpenFile(int descriptor, LocalTime& time) {
  struct stat info {};
  if (fstat(descriptor, &info) != 0) return false;
  return ToLocalTime(info.st_mtime, time);
}

bool DeleteGameFile(std::string_view gamePath) {
  // HostPath resolves case first, so a file named in another case is the one deleted; an empty
  // game path maps to an empty host path and deletes nothing.
  const std::string path = HostPath(gamePath);
  return !path.empty() && unlink(path.c_str()) == 0;
}

bool WriteFileAtomically(const std::string& hostPath, std::string_view contents,
                         std::string* reason) {
  // mkstemp replaces the trailing "XXXXXX" in place, hence the mutable string. The file sits
  // beside the target, so the rename stays within one file system.
  std::string temporary = hostPath + kTemporarySuffix + "XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return Failed(reason);
  struct stat previous {};
  // The target's permission bits carry over when it exists, and a new file gets 0644. fchmod does
  // not apply the umask.
  const mode_t mode = stat(hostPath.c_str(), &previous) == 0 ? (previous.st_mode & 07777) : 0644;
  const bool written = fchmod(descriptor, mode) == 0 && WriteAll(descriptor, contents) &&
                       fsync(descriptor) == 0;
  // errno is saved before close, which may change it, so a failed write reports the write's own
  // error.
  const int writeError = errno;
  const bool closed = close(descriptor) == 0;
  // On any failure the temporary file is unlinked. The target is untouched, since the rename
  // either never ran or failed.
  if (!written || !closed || rename(temporary.c_str(), hostPath.c_str()) != 0) {
    if (!written) errno = writeError;
    Failed(reason);
    unlink(temporary.c_str());
    return false;
  }
  FlushFolderOf(hostPath);
  return true;
}

void RemoveStaleTemporaryFiles(const std::string& hostFolder) {
  DIR* directory = opendir(hostFolder.empty() ? "." : hostFolder.c_str());
  if (directory == nullptr) return;
  constexpr std::size_t kUniquePart = 6;  // mkstemp's "XXXXXX"
  const std::string_view suffix = kTemporarySuffix;
  // Names are gathered first and unlinked only after closedir, so the folder does not change while
  // readdir walks it.
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    // The suffix must be followed by exactly six characters and preceded by at least one. The
    // suffix is 13 bytes, so a match such as "save.dat.halcyra-tmp-a1B2c3" is longer than 19.
    if (name.size() > suffix.size() + kUniquePart &&
        name.substr(name.size() - kUniquePart - suffix.size(), suffix.size()) == suffix) {
      stale.push_back(Join(hostFolder, std::string(name)));
    }
  }
  closedir(directory);
  for (const std::string& path : stale) {
    struct stat info {};
    // lstat, so a link or a folder with a matching name is left alone; only regular files are
    // removed.
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
  }
}

namespace {

const char* KindOfNonFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

void ReportNonFile(const std::string& hostPath, mode_t mode) {
  // The set is shared by every caller, so it is guarded, and each host path is reported once for
  // the life of the process.
  static std::mutex guard;
  static std::set<std::string> reported;
  const std::lock_guard<std::mutex> lock(guard);
  if (!reported.insert(hostPath).second) return;
  const std::string refusal =
      hostPath + " is " + KindOfNonFile(mode) + " where a file is expected; it is not read";
  std::fprintf(stderr, "halcyra: %s\n", refusal.c_str());
  GameLog::Write(refusal);
}

}  // namespace

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; for a regular file it changes
// nothing, and it is taken off again before the caller reads.
int OpenRegularFile(const std::string& hostPath, int flags) {
  // 0666 matters only when flags carry O_CREAT.
  const int descriptor = open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return -1;
  struct stat info {};
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    // When fstat fails, info stays zeroed, so st_mode 0 skips the report; the descriptor is closed
    // either way.
    if (info.st_mode != 0) ReportNonFile(hostPath, info.st_mode);
    close(descriptor);
    return -1;
  }
  const int status = fcntl(descriptor, F_GETFL);
  // Non-blocking is cleared so that later reads and writes wait as usual; a failure here also
  // closes the descriptor.
  if (status < 0 || fcntl(descriptor, F_SETFL, status & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

bool ReadWholeFile(const std::string& hostPath, std::string& contents) {
  const int descriptor = OpenRegularFile(hostPath, O_RDONLY);
  if (descriptor < 0) return false;
  contents.clear();
  // Read in 64 KiB pieces; contents grows as needed.
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(descriptor, buffer, sizeof buffer);
    if (n < 0) {
      ok = false;
      break;
    }
    // A read of 0 bytes is the end of the file.
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  close(descriptor);
  return ok;
}

}  // namespace halcyra

namespace halcyra {

std::vector<std::string> OpticalDriveFolders(const std::string& mountTable) {
  std::string table;
  std::vector<std::string> folders;
  if (!ReadWholeFile(mountTable, table)) return folders;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string device, folder, type;
    // Each line is "device folder type options ..."; a line with fewer than three fields is
    // skipped.
    if (!(fields >> device >> folder >> type)) continue;
    if (type != "iso9660" && type != "udf") continue;
    // Unescaped only after splitting, since the escaped form holds no spaces that would split it.
    folder = UnescapeMountField(folder);
    // Every folder ends with '/', so a caller can append a file name: "/media/cd" becomes
    // "/media/cd/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    folders.push_back(folder);
  }
  return folders;
}

}  // namespace halcyra
