// The game's log, for a player to attach to a report of a problem: one folder per game in the
// player's state folder ($XDG_STATE_HOME, else ~/.local/state), "halcyra/<game>/halcyra.log",
// with the runs before it kept as halcyra.1.log (the last) up to halcyra.4.log.
//
// Process-wide: every place that tells the player or the terminal of a fault (a message box, a
// refused file, a script error, a library's own message) writes one entry through Write, with
// no log to pass around. The log is off until the game program starts it, so that tools and
// tests write nothing; entries written between Start and Open (the game's name is known only
// once its archives are open) are held and come first. A log that cannot be made or written is
// left out; the game never stops for it.
//
// Threading: any thread may Write (the sound device's libraries report from their own).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace halcyra {

class GameLog {
 public:
  static constexpr char kFileName[] = "halcyra.log";
  // The log of this run and those of the runs before it.
  static constexpr int kKeptRuns = 5;
  // The most a run's log holds, in bytes; its last entry then says that it is full.
  static constexpr std::size_t kMaxRunBytes = 1024 * 1024;

  // The log folder of the game titled title (UTF-8); empty when the user has no state folder.
  static std::string FolderFor(std::string_view title);
  // title as one folder name: no separators, control characters or characters other systems
  // refuse, not hidden, at most a few dozen characters; "game" when nothing is left.
  static std::string SafeName(std::string_view title);
  // The name of the log of the run that many runs ago (0: this run's).
  static std::string FileNameOfRun(int runsAgo);

  // Turns the log on; entries are held until Open.
  static void Start();
  // Makes folder, moves the logs of the runs before along (dropping the oldest), begins this
  // run's log with heading (the run's first entry) and writes the entries held. False when the
  // log cannot be made; the entries held are dropped then and later ones go nowhere.
  static bool Open(const std::string& folder, std::string_view heading);
  // Ends the log and turns it off.
  static void Stop();

  // One entry (UTF-8) stamped with the local time; the lines of a text of several lines after
  // the first are indented. Nothing happens while the log is off. A text equal to the one before
  // is counted instead of written; the count ("… repeated 4,213 times") follows once another
  // entry comes or the log ends, so that a fault met on every frame cannot fill the disk.
  static void Write(std::string_view text);
};

}  // namespace halcyra
