#include "platform/files/GameLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/files/XdgFolder.h"

namespace halcyra {
namespace {

constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxHeldEntries = 1000;
// Room kept below the size for the last entry, which says the log is full.
constexpr std::size_t kClosingRoom = 256;
constexpr char kUnnamed[] = "game";
// Characters that other systems refuse in a folder name, which a player may copy the log to.
constexpr char kRefusedCharacters[] = "/\\:*?\"<>|";

struct Sink {
  ~Sink() {
    if (file != nullptr) std::fclose(file);
  }
  std::mutex mutex;
  bool on = false;
  std::FILE* file = nullptr;
  std::vector<std::string> held;
  // The text of the last entry, and how many times it came again since it was written.
  std::string last;
  std::uint64_t repeats = 0;
  std::size_t written = 0;  // bytes of this run's log
  bool full = false;        // the closing entry is written; nothing more goes in
};

Sink& TheSink() {
  static Sink sink;
  return sink;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&now, &local) != nullptr) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  }
  return text;
}

std::string Entry(std::string_view text) {
  std::string entry = TimeStamp() + " ";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  for (const char c : text) {
    if (c == '\r') continue;
    entry += c;
    if (c == '\n') entry += "    ";
  }
  return entry + "\n";
}

// Cut at a character's start, so that the name stays valid UTF-8.
void CutToBytes(std::string& name, std::size_t bytes) {
  if (name.size() <= bytes) return;
  while (bytes > 0 && (static_cast<unsigned char>(name[bytes]) & 0xC0) == 0x80) --bytes;
  name.resize(bytes);
}

// 4213 as "4,213".
std::string WithThousands(std::uint64_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// Puts entry into the log within its size: the entry that would pass it is replaced by one
// that says the log is full.
void Put(Sink& sink, const std::string& entry) {
  if (sink.full) return;
  if (sink.written + entry.size() + kClosingRoom > GameLog::kMaxRunBytes) {
    const std::string closing = Entry("The log has reached " +
                                      WithThousands(GameLog::kMaxRunBytes) +
                                      " bytes; what this run reports further is left out");
    std::fputs(closing.c_str(), sink.file);
    sink.written += closing.size();
    sink.full = true;
  } else {
    std::fputs(entry.c_str(), sink.file);
    sink.written += entry.size();
  }
  std::fflush(sink.file);
}

// The count of the times the last entry came again, once another entry follows or the log ends.
void PutRepeats(Sink& sink) {
  if (sink.repeats == 0) return;
  const std::uint64_t repeats = sink.repeats;
  sink.repeats = 0;
  Put(sink, Entry("\xE2\x80\xA6 repeated " + WithThousands(repeats) +
                  (repeats == 1 ? " time" : " times")));
}

void ResetBudget(Sink& sink) {
  sink.last.clear();
  sink.repeats = 0;
  sink.written = 0;
  sink.full = false;
}

void CloseFile(Sink& sink) {
  if (sink.file != nullptr) {
    PutRepeats(sink);
    std::fclose(sink.file);
  }
  sink.file = nullptr;
  ResetBudget(sink);
}

void MoveEarlierRunsAlong(const std::string& folder) {
  for (int run = GameLog::kKeptRuns - 1; run > 0; --run) {
    const std::string older = folder + "/" + GameLog::FileNameOfRun(run);
    const std::string newer = folder + "/" + GameLog::FileNameOfRun(run - 1);
    std::rename(newer.c_str(), older.c_str());
  }
}

std::FILE* BeginLog(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return nullptr;
  MoveEarlierRunsAlong(folder);
  const std::string path = folder + "/" + GameLog::kFileName;
  const int descriptor =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return nullptr;
  std::FILE* file = fdopen(descriptor, "w");
  if (file == nullptr) close(descriptor);
  return file;
}

}  // namespace

std::string GameLog::FolderFor(std::string_view title) {
  const std::string state = XdgFolder::State();
  if (state.empty()) return {};
  return state + "/halcyra/" + SafeName(title);
}

std::string GameLog::SafeName(std::string_view title) {
  std::string name;
  for (const char c : title) {
    const auto byte = static_cast<unsigned char>(c);
    const bool refused = byte < 0x20 || byte == 0x7F || std::strchr(kRefusedCharacters, c) != nullptr;
    name += refused ? '_' : c;
  }
  // Neither hidden nor "." or "..".
  name.erase(0, name.find_first_not_of(". "));
  CutToBytes(name, kMaxNameBytes);
  return name.empty() ? kUnnamed : name;
}

std::string GameLog::FileNameOfRun(int runsAgo) {
  if (runsAgo == 0) return kFileName;
  return "halcyra." + std::to_string(runsAgo) + ".log";
}

void GameLog::Start() {
  Sink& sink = TheSink();
  const std::lock_guard<std::mutex> lock(sink.mutex);
  sink.on = true;
}

bool GameLog::Open(const std::string& folder, std::string_view heading) {
  Sink& sink = TheSink();
  const std::lock_guard<std::mutex> lock(sink.mutex);
  CloseFile(sink);
  sink.file = folder.empty() ? nullptr : BeginLog(folder);
  sink.on = sink.file != nullptr;
  if (sink.on) {
    Put(sink, Entry(heading));
    for (const std::string& entry : sink.held) Put(sink, entry);
  }
  sink.held.clear();
  sink.held.shrink_to_fit();
  return sink.file != nullptr;
}

void GameLog::Stop() {
  Sink& sink = TheSink();
  const std::lock_guard<std::mutex> lock(sink.mutex);
  CloseFile(sink);
  sink.on = false;
  sink.held.clear();
}

void GameLog::Write(std::string_view text) {
  Sink& sink = TheSink();
  const std::lock_guard<std::mutex> lock(sink.mutex);
  if (!sink.on) return;
  if (sink.file != nullptr) {
    if (text == sink.last) {
      ++sink.repeats;
      return;
    }
    PutRepeats(sink);
    sink.last = text;
    Put(sink, Entry(text));
  } else if (sink.held.size() < kMaxHeldEntries) {
    sink.held.push_back(Entry(text));
  }
}

}  // namespace halcyra
