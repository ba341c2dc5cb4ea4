// Game paths to host paths, and the few file-system facts the engine needs.
//
// Game paths keep the engine's form: Shift-JIS bytes with "\\" separators ("scr\\open.scr").
// Host paths are UTF-8 with "/" separators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Maps a game path to a host path: "\\" becomes "/", the bytes are converted from Shift-JIS,
// a leading drive ("C:") is dropped, and each component that does not exist as written is
// matched against its folder without regard to ASCII case. A path that matches nothing is
// returned as written, converted, so that it can be created.
std::string HostPath(std::string_view gamePath);

// The game path of a host file from outside the game (a file dropped on the window), so that the
// loose-file readers take it: its Shift-JIS form, which HostPath maps back to that very file.
// Empty when hostPath (UTF-8) is not a regular file, or when no game path names it (a character
// Shift-JIS lacks, a "\\" that game paths take for a separator).
std::string GamePathOfHostFile(const std::string& hostPath);

// While a game runs, the names its scripts, saves, tables and settings hand the engine must stay
// inside its folder. The game turns this on once its folder is the working folder, and off at
// the end; tools and other callers name host files freely.
void KeepGamePathsInGame(bool keep);

// Whether the engine may read the file a game names: always while names are not kept in the
// game; else when gamePath is relative with no ".." component and no drive, is one of the
// player's files (PlayerFilePath), or is a file GamePathOfHostFile handed out. A refused name is
// written to standard error, once per name, and the reader reports it as a file it cannot find.
bool GamePathAllowed(std::string_view gamePath);

// The running program's own file, as a host path; empty when it cannot be told.
std::string ExecutablePath();

// Changes the process's working folder; false when the folder cannot be entered.
bool ChangeDirectory(const std::string& hostFolder);

// Last-write time of a host file in local time; false when the file cannot be examined.
bool FileWriteTime(const std::string& hostPath, LocalTime& time);
bool FileWriteTimeOfOpenFile(int descriptor, LocalTime& time);

// Deletes a game-path file; false when it did not exist or could not be removed.
bool DeleteGameFile(std::string_view gamePath);

// Replaces a host file by writing a sibling temporary file and renaming it over the target,
// so that a crash or a full disk never leaves a half-written file. False when any step fails
// (the target is then untouched); reason, when given, then says why ("No space left on device").
// The temporary file is named hostPath followed by kTemporarySuffix and six characters.
bool WriteFileAtomically(const std::string& hostPath, std::string_view contents,
                         std::string* reason = nullptr);
inline constexpr char kTemporarySuffix[] = ".halcyra-tmp-";

// Removes the temporary files WriteFileAtomically left in a host folder when a process died
// before their rename (killed while a save was flushed); no other file is touched.
void RemoveStaleTemporaryFiles(const std::string& hostFolder);

// Folders (with a trailing "/") where optical discs are mounted (iso9660 and udf file systems),
// in the order of the mount table. The table is the kernel's unless a test names another.
std::vector<std::string> OpticalDriveFolders(const std::string& mountTable = "/proc/mounts");

// Reads a whole host file; false when it cannot be opened or read, or is no regular file.
bool ReadWholeFile(const std::string& hostPath, std::string& contents);

// Opens a host file that is a regular file or a link to one, with open's flags (O_RDONLY, or
// O_WRONLY | O_CREAT | O_TRUNC and the like; a new file gets rw-rw-rw- less the umask); the
// descriptor (the caller's to close), or -1. A FIFO, a device, a socket or a folder where a file
// is expected is refused at once, without waiting for a writer or reading endless bytes, and
// named on standard error and in the log, once per path.
int OpenRegularFile(const std::string& hostPath, int flags);

}  // namespace halcyra
