// Reads a script the way the interpreter would, without running it, and lists what would go
// wrong: unknown words, statements whose line holds too few arguments or arguments of the wrong
// kind, files and labels named but missing, names too long to be saved, conditions that cannot
// be read, blocks that are not closed, and a script that runs off its end.
#pragma once

#include <functional>
#include <utility>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

struct LintFinding {
  int line = 0;
  std::string message;        // English; names from the script stay Shift-JIS
  const char* engineMessage = "";  // the engine's own report for it (Shift-JIS), or empty
  // The message is UTF-8 throughout: it names characters that Shift-JIS has no place for.
  bool utf8Message = false;
};

// A statement as the walk meets it, its arguments read (define names expanded).
struct LintStatement {
  int line = 0;
  std::string_view word;
  std::vector<std::string> arguments;
};

class ScriptLint {
 public:
  enum class FileKind { kPicture, kSound, kScript, kMovie, kMidi };
  // Whether the game holds the file a name stands for (a picture name without folder or
  // extension, a script name, a movie name as written).
  using FileExists = std::function<bool(FileKind kind, std::string_view name)>;
  // Told of every statement word whose line holds all its arguments, in script order.
  using StatementSeen = std::function<void(const LintStatement& statement)>;

  explicit ScriptLint(FileExists exists) : exists_(std::move(exists)) {}

  // Learns the define names of a script (its bytes, marker byte first), which every script may
  // use once defined; call it for every script before checking any.
  void CollectDefines(std::string_view script);
  // The findings of one script (its bytes as the game reads them: scrambled or plain, Shift-JIS
  // or UTF-8 after a byte order mark, any line ends), in line order, text that cannot be
  // Shift-JIS among them. requireEnding: the script must end in a statement that leaves it.
  // seen, when given, is told of each statement.
  std::vector<LintFinding> Check(std::string_view script, bool requireEnding,
                                 const StatementSeen& seen = {}) const;

  // The text of a script file in the reader's form (unscrambled, Shift-JIS, CR LF).
  static std::string PlainText(std::string_view script);

 private:
  class Pass;  // the walk through one script
  std::string Expand(std::string_view word) const;

  FileExists exists_;
  std::map<std::string, std::string, std::less<>> defines_;
};

}  // namespace halcyra
