/*
 * Checks a script without running it, in the order the interpreter would read it. CollectDefines
 * is called for every script first and fills defines_, which Expand later uses to replace
 * double-byte define names with their values. Check turns the raw bytes into the reader's form
 * with ScriptSource::Convert, walks them once with a Pass, and adds the conversion notes and
 * Shift-JIS findings. It then sorts everything by line. A Pass keeps the read position, the line
 * count, the open blocks, the labels and the jumps. Checks that need the whole script, such as
 * forward labels, unclosed blocks and the script's ending, are made only after the walk.
 */
#include "script/ScriptLint.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/text/EncodingCheck.h"
#include "script/Expression.h"
#include "script/ScriptReader.h"
#include "script/ScriptSource.h"
#include "script/ScriptTexts.h"
#include "script/StatementShapes.h"
#include "script/WordSuggestion.h"

namespace halcyra {
namespace {

using namespace script_texts;

// The message in File hard-codes 63 as well, so the two must be changed together.
constexpr std::size_t kLongestName = 63;  // bytes a saved name and a parameter hold
// Report counts findings by their engine message and, past this many of one kind, only adds to
// unlisted_.
constexpr std::size_t kListedPerKind = 1000;  // findings of one kind listed for a script
// Statements after which the flow does not go on to the next line; if the last statement outside
// any block is one of these, the script is taken to end properly.
constexpr std::string_view kLeavingWords[] = {"change", "change_kaisou", "title", "kaisou_end",
                                              "goto"};

// The first byte of a double-byte character: the walkers step over its partner byte, so that byte
// is never read as '=', a blank or a line break.
bool IsLead(char c) { return ScriptReader::IsLeadByte(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "=" outside double-byte characters makes a statement an assignment.
std::size_t AssignmentAt(std::string_view token) {
  // Trail bytes are skipped, so only a real '=' counts: "A+=3" gives 2.
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (IsLead(token[i])) {
      ++i;
    } else if (token[i] == '=') {
      return i;
    }
  }
  return std::string_view::npos;
}

// For the message only: "a|b|c" becomes "a, b, c".
std::string ChoiceList(std::string_view choices) {
  std::string list(choices);
  std::replace(list.begin(), list.end(), '|', ',');
  std::string spaced;
  for (const char c : list) {
    spaced += c;
    if (c == ',') spaced += ' ';
  }
  return spaced;
}

const char* FileDescription(ScriptLint::FileKind kind) {
  switch (kind) {
    case ScriptLint::FileKind::kPicture: return "picture";
    case ScriptLint::FileKind::kSound: return "sound";
    case ScriptLint::FileKind::kScript: return "script";
    case ScriptLint::FileKind::kMovie: return "movie";
    case ScriptLint::FileKind::kMidi: return "MIDI file";
  }
  return "file";
}

// The places named in the "not found" message; a movie name without a dot gets ".mpg", so "op"
// reads "op.mpg" while "op.avi" stays as it is.
std::string FilePlaces(ScriptLint::FileKind kind, const std::string& name) {
  switch (kind) {
    case ScriptLint::FileKind::kPicture: return "cg/" + name + ".bmp or cg/" + name + ".psd";
    case ScriptLint::FileKind::kSound: return "wav/" + name + ".wav or wav/" + name + ".ogg";
    case ScriptLint::FileKind::kScript: return "scr/" + name + ".scr";
    case ScriptLint::FileKind::kMovie:
      return name.find('.') == std::string::npos ? name + ".mpg" : name;
    case ScriptLint::FileKind::kMidi: return name + ".mid";
  }
  return name;
}

int LineAt(std::string_view text, std::size_t position) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + position, '\n'));
}

// A script without the byte order mark is read as Shift-JIS just as it is: one saved as UTF-8
// shows other characters throughout (and often still forms Shift-JIS pairs), and bytes that
// form no Shift-JIS character are shown as '?'.
void CheckShiftJis(std::string_view text, std::vector<LintFinding>& findings) {
  // Pure ASCII reads the same in both encodings, so there is nothing to report.
  const auto high = std::find_if(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (high == text.end()) return;
  // A UTF-8 file gets one finding at the line of its first high byte and no per-line counts.
  if (IsUtf8(text)) {
    findings.push_back({LineAt(text, static_cast<std::size_t>(high - text.begin())),
                        "the script looks like UTF-8 without a byte order mark, which is read as "
                        "Shift-JIS and shows other characters: save it as UTF-8 with a byte order "
                        "mark (BOM), or as Shift-JIS",
                        ""});
    return;
  }
  int line = 1;
  for (std::size_t start = 0; start < text.size(); ++line) {
    const std::size_t lineBreak = text.find('\n', start);
    // end includes the line feed, so each slice is one whole line and the next slice starts on the
    // following line.
    const std::size_t end = lineBreak == std::string_view::npos ? text.size() : lineBreak + 1;
    const std::size_t replaced = NonShiftJisCharacters(text.substr(start, end - start));
    if (replaced > 0) {
      findings.push_back(
          {line, std::to_string(replaced) + " character(s) that are not Shift-JIS, shown as '?'",
           ""});
    }
    start = end;
  }
}

}  // namespace

// One walk through a script: the read position, the line, the open blocks and what was found.
class ScriptLint::Pass {
 public:
  // Made anew for each Check and used once. It holds references to the lint, the text and seen, so
  // it must not outlive them.
  Pass(const ScriptLint& lint, std::string_view text, const StatementSeen& seen)
      : lint_(lint), text_(text), seen_(seen) {}

  std::vector<LintFinding> Run(bool requireEnding) {
    for (;;) {
      SkipSpace();
      // A NUL byte stops the walk just as the end of the text does.
      if (p_ >= text_.size() || text_[p_] == '\0') break;
      Statement();
    }
    // Each open block is reported at the line of the condition that opened it.
    for (const int line : openBlocks_) {
      Report(line, "block opened here is never closed", Tr(kEndOfScript));
    }
    // Jumps are matched only after the whole walk, so a goto to a label further down is found.
    for (const auto& [label, line] : jumps_) {
      if (!labels_.contains(label)) {
        Report(line, "label @" + label + " not found in this script", Tr(kLabelNotFound));
      }
    }
    // When a block is still open the script has already been reported, so the ending is not
    // judged.
    if (requireEnding && !endsTheScript_ && openBlocks_.empty()) {
      Report(lastLine_, "the script runs off its end: end it with change, title or kaisou_end",
             Tr(kRanToTheEnd));
    }
    if (unlisted_ > 0) {
      // Pushed directly rather than through Report, so this summary is never counted or capped
      // itself.
      findings_.push_back({lastLine_,
                           std::to_string(unlisted_) + " more problems of the kinds listed (" +
                               std::to_string(kListedPerKind) + " of each are) are not listed",
                           ""});
    }
    return std::move(findings_);
  }

 private:
  // Past kListedPerKind findings of one kind (one engine message) the rest are only counted, so
  // that a script of garbage costs a few lines and little memory, not one finding a word.
  void Report(int line, std::string message, const char* engineMessage) {
    // Counted per engineMessage pointer: the 1001st finding of one kind only raises unlisted_.
    // Loop findings all use "" and share one count.
    if (++reportedOfKind_[engineMessage] > kListedPerKind) {
      ++unlisted_;
      return;
    }
    findings_.push_back({line, std::move(message), engineMessage});
  }

  void SkipSpace() {
    // Only '\n' advances the line, so CR LF counts once.
    while (p_ < text_.size() && (IsBlank(text_[p_]) || IsLineBreak(text_[p_]))) {
      if (text_[p_] == '\n') ++line_;
      ++p_;
    }
  }

  void SkipToLineEnd() {
    while (p_ < text_.size() && !IsLineBreak(text_[p_])) ++p_;
  }

  // The token at the read position, consumed: quoted (line breaks inside counted) or up to a
  // blank or line break.
  std::string_view TakeToken() {
    // An unclosed quote runs to the end of the text. The min keeps p_ from passing the end in that
    // case.
    if (p_ < text_.size() && text_[p_] == '"') {
      const std::size_t close = text_.find('"', p_ + 1);
      const std::size_t end = close == std::string_view::npos ? text_.size() : close;
      const std::string_view token = text_.substr(p_ + 1, end - p_ - 1);
      line_ += static_cast<int>(std::count(token.begin(), token.end(), '\n'));
      p_ = std::min(text_.size(), end + 1);
      return token;
    }
    const std::size_t start = p_;
    while (p_ < text_.size() && !IsBlank(text_[p_]) && !IsLineBreak(text_[p_]) &&
           text_[p_] != '\0') {
      p_ += IsLead(text_[p_]) ? 2 : 1;
    }
    p_ = std::min(p_, text_.size());
    return text_.substr(start, p_ - start);
  }

  // The bytes from the read position to the line's end.
  std::size_t RestOfLine() const {
    // The length up to the first CR or LF, or to the text's end when there is none.
    const std::size_t end = text_.find_first_of("\r\n", p_);
    return (end == std::string_view::npos ? text_.size() : end) - p_;
  }

  void Statement() {
    // The line is taken before any token is read, because a quoted token may move line_ on.
    const int line = line_;
    lastLine_ = line;
    const char first = text_[p_];
    bool leaves = false;
    if (first == ';') {
      SkipToLineEnd();
      return;
    }
    // The whole line is skipped, as the game does. The message names capacity minus one as the
    // most a line may hold.
    if (const std::size_t length = RestOfLine(); length >= ScriptReader::kLineTextCapacity) {
      Report(line,
             "the line is " + std::to_string(length) + " bytes long, past the " +
                 std::to_string(ScriptReader::kLineTextCapacity - 1) +
                 " a line may hold: the game reports it and passes the whole line over",
             Tr(script_texts::kLineTooLong));
      SkipToLineEnd();
      return;
    }
    // '}' and '[' count as statements that may branch, for the loop check.
    if (first == '}' || first == '[') ++flowBreaks_;
    if (first == '}') {
      ++p_;
      if (openBlocks_.empty()) {
        Report(line, "\"}\" closes no block", Tr(kBracketNotClosed));
      } else {
        openBlocks_.pop_back();
      }
    } else if (first == '[') {
      Condition();
    } else {
      const std::size_t lineStart = p_;
      const std::string_view token = TakeToken();
      // Only a quoted "" gives an empty token here. It returns before endsTheScript_ is set.
      if (token.empty()) {
        Report(line, "an empty quoted word reads as the end of the script", Tr(kRanToTheEnd));
        return;
      }
      // Assignment is tested first, so "A=1" is never looked up as a statement word.
      if (AssignmentAt(token) != std::string_view::npos) {
        Assignment(token, line);
      } else if (token[0] == '$' || IsLead(token[0])) {
        // A message line; the lines that continue it are message lines too.
        ++flowBreaks_;
      } else if (const StatementShape* shape = StatementShapes::Find(token)) {
        // goto is not counted, so a jump back with only assignments and gotos in between still
        // counts as a loop.
        if (token != "goto") ++flowBreaks_;
        Arguments(*shape, line);
        leaves = std::find(std::begin(kLeavingWords), std::end(kLeavingWords), token) !=
                 std::end(kLeavingWords);
      } else if (token[0] == '@') {
        // Returns early, so endsTheScript_ keeps the value set by the statement before the label.
        Label(std::string(token.substr(1)));
        return;  // a label neither ends nor continues the flow
      } else {
        // The text from lineStart to the line end is passed on, so the suggestion can use the
        // whole line.
        SkipToLineEnd();  // the rest of the line would be its arguments
        const std::string hint =
            WordSuggestion::For(token, text_.substr(lineStart, p_ - lineStart));
        Report(line, "unknown statement word " + Quoted(token) + (hint.empty() ? "" : ": " + hint),
               Tr(kUndefinedCommand));
      }
    }
    // Only statements outside any block decide the ending. Any statement there that does not leave
    // sets endsTheScript_ back to false.
    if (openBlocks_.empty()) endsTheScript_ = leaves;
  }

  // A label outside any block, from which a goto back without a statement between that could
  // wait or branch is a loop the game never leaves.
  void Label(std::string label) {
    // A label inside a block loses its count, so a goto to it is never judged a loop.
    if (openBlocks_.empty()) {
      labelFlowBreaks_[label] = flowBreaks_;
    } else {
      labelFlowBreaks_.erase(label);
    }
    labels_.insert(std::move(label));
  }

  void LoopWithoutWait(std::string_view label, int line) {
    const auto found = labelFlowBreaks_.find(std::string(label));
    // Reported only when the goto stands outside any block and no statement that may branch came
    // since the label. For "@a", then "A=1", then "goto a", the count is the same, so it is
    // reported.
    if (!openBlocks_.empty() || found == labelFlowBreaks_.end() || found->second != flowBreaks_) {
      return;
    }
    Report(line,
           "goto " + std::string(label) + " loops back to @" + std::string(label) +
               " with no statement between that waits or branches: the game runs it for ever",
           "");
  }

  void Arguments(const StatementShape& shape, int line) {
    // The line's arguments are counted before any are read. Too few means a report, no seen_ call
    // and the rest of the line skipped.
    const std::size_t given = StatementShapes::ArgumentsOnLine(text_, p_);
    if (given < shape.arguments.size()) {
      Report(line, StatementShapes::CountMessage(shape, given), Tr(kMissingArguments));
      SkipToLineEnd();
      return;
    }
    std::vector<std::string_view> values;
    for (std::size_t i = 0; i < shape.arguments.size(); ++i) {
      while (p_ < text_.size() && IsBlank(text_[p_])) ++p_;
      values.push_back(TakeToken());
    }
    // A picture that goes away is not loaded, so it need not exist.
    const bool leaving = std::any_of(values.begin(), values.end(), [](std::string_view value) {
      return value == "FADE_OUT" || value == "SCROLL_LEFT_OUT" || value == "SCROLL_RIGHT_OUT";
    });
    for (std::size_t i = 0; i < values.size(); ++i) {
      Argument(shape, shape.arguments[i], values[i], line, leaving);
    }
    // An empty std::function tests false, so seen_ is called only when one was given.
    if (seen_) {
      LintStatement statement{line, shape.word, {}};
      for (const std::string_view value : values) statement.arguments.push_back(lint_.Expand(value));
      seen_(statement);
    }
  }

  void Argument(const StatementShape& shape, const ArgumentShape& argument,
                std::string_view value, int line, bool leaving) {
    // A prefix for the messages below, such as the statement word, its argument name and a space.
    const std::string where = std::string(shape.word) + ": " + argument.name + " ";
    switch (argument.kind) {
      case ArgumentKind::kNumber:
      case ArgumentKind::kDecimal:
        if (!StatementShapes::IsNumber(value, argument.kind == ArgumentKind::kDecimal)) {
          Report(line, where + "must be a number, not " + Quoted(value), Tr(kBadParameter));
        }
        return;
      case ArgumentKind::kChoice:
        if (!StatementShapes::IsChoice(argument.choices, value)) {
          Report(
              line,
              where + "must be one of " + ChoiceList(argument.choices) + ", not " + Quoted(value),
              Tr(kBadParameter));
        }
        return;
      case ArgumentKind::kFlag: {
        // One optional leading 'F', then digits only. "12" is taken as F12, and FlagNumber below 0
        // counts as out of range, as "F2048" is.
        const std::string_view digits = value.substr(!value.empty() && value[0] == 'F' ? 1 : 0);
        const bool number = !digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit);
        if (!number || FlagNumber(digits) < 0) {
          Report(line, where + "must be a flag F0..F2047, not " + Quoted(value),
                 Tr(kFlagOutOfRange));
        }
        return;
      }
      case ArgumentKind::kLabel:
        // Kept until Run ends, when it is checked against every label.
        jumps_.emplace_back(std::string(value), line);
        if (std::string_view(shape.word) == "goto") LoopWithoutWait(value, line);
        return;
      case ArgumentKind::kPicture: return File(FileKind::kPicture, value, line, leaving);
      case ArgumentKind::kSound: return File(FileKind::kSound, value, line, false);
      case ArgumentKind::kScript: return File(FileKind::kScript, value, line, false);
      case ArgumentKind::kMovie: return File(FileKind::kMovie, value, line, false);
      case ArgumentKind::kMidi: return File(FileKind::kMidi, value, line, false);
      case ArgumentKind::kWord:
      case ArgumentKind::kText: return;
    }
  }

  void File(FileKind kind, std::string_view value, int line, bool leaving) {
    // "&F10" names a picture written into the flags while the game runs; a window's picture
    // NULL is no picture at all.
    if (value.empty() || value[0] == '&') return;
    if (kind == FileKind::kPicture && value == "NULL") return;
    // Expanded before the length check, so a define's value is what gets measured.
    const std::string name = lint_.Expand(value);
    if (name.size() > kLongestName) {
      Report(line,
             std::string(FileDescription(kind)) + " name " + Quoted(name) +
                 " is longer than 63 bytes and cannot be read or saved",
             Tr(kTokenTooLong));
      return;
    }
    // A leaving picture is never loaded. A name that still starts with a double-byte character
    // matched no define and is not looked up.
    if (leaving || IsLead(name[0])) return;
    if (!lint_.exists_(kind, name)) {
      Report(line,
             std::string(FileDescription(kind)) + " " + Quoted(name) + " not found (" +
                 FilePlaces(kind, name) + ")",
             Tr(kFileMissing));
    }
  }

  void Assignment(std::string_view token, int line) {
    const std::size_t at = AssignmentAt(token);
    std::size_t operatorStart = at;
    // A compound operator is cut off the left side: "A+=3" gives at 2, operatorStart 1, left "A"
    // and right "3".
    if (at > 0 && std::string_view("+-*/").find(token[at - 1]) != std::string_view::npos) {
      operatorStart = at - 1;
    }
    const std::string left = lint_.Expand(token.substr(0, operatorStart));
    const std::string right = lint_.Expand(token.substr(at + 1));
    // A name starting with 'F' and a digit is a flag. A lone "F" is not, and falls to the variable
    // check.
    if (left.size() > 1 && left[0] == 'F' && IsDigit(left[1])) {
      const std::string_view flag = std::string_view(left).substr(1);
      if (std::all_of(flag.begin(), flag.end(), IsDigit) && FlagNumber(flag) < 0) {
        Report(line, "flag " + left + " is beyond F2047", Tr(kFlagOutOfRange));
      }
    } else if (left.empty() || !IsCapital(left[0])) {
      Report(line, "only a flag or a variable A..Z can be assigned, not " + Quoted(left),
             Tr(kCannotAssign));
      return;
    }
    if (!StatementShapes::IsNumber(right, false)) {
      Report(line, "the value " + Quoted(right) + " is not an expression", Tr(kBadParameter));
    }
  }

  // "[" terms and comparisons "]" then "{", read byte by byte as the interpreter does.
  void Condition() {
    // The line is kept because the blanks and breaks met below do not advance line_.
    const int line = line_;
    ++p_;
    bool pendingOperator = false;
    for (;;) {
      if (p_ >= text_.size()) {
        Report(line, "the condition is not closed with \"]\"", Tr(kEndOfScript));
        return;
      }
      const char c = text_[p_];
      if (IsBlank(c) || IsLineBreak(c)) {
        Report(line,
               IsBlank(c) ? "a condition may not hold blanks"
                          : "the condition ends at the line end without \"]\"",
               IsBlank(c) ? Tr(kExtraSpace) : Tr(kEndsWithLineBreak));
        // A blank is reported and skipped. A line break ends the condition with no block opened.
        if (IsLineBreak(c)) return;
        ++p_;
      } else if (c == ']') {
        ++p_;
        if (pendingOperator) {
          Report(line, "the condition ends after an operator", Tr(kOperationUnfinished));
        }
        return OpenBlock(line);
      } else if (std::string_view("&|<>!=").find(c) != std::string_view::npos) {
        pendingOperator = true;
        ++p_;
      } else {
        // The max with 1 ensures the loop moves on even when TermLength finds no term.
        const std::size_t length = std::max<std::size_t>(1, TermLength(text_, p_));
        const std::string term = lint_.Expand(text_.substr(p_, length));
        p_ += length;
        pendingOperator = false;
        // Digits and capitals other than F are taken as read. Terms starting with F are checked as
        // flags.
        if (IsDigit(term[0]) || (IsCapital(term[0]) && term[0] != 'F')) continue;
        if (term[0] != 'F') {
          Report(line, "the condition cannot read " + Quoted(term), Tr(kBadCharacter));
        } else if (FlagNumber(std::string_view(term).substr(1)) < 0) {
          Report(line, "flag " + term + " is beyond F2047", Tr(kFlagOutOfRange));
        }
      }
    }
  }

  void OpenBlock(int line) {
    // Blanks, line breaks and comment lines may stand between "]" and "{".
    for (;;) {
      SkipSpace();
      if (p_ < text_.size() && text_[p_] == ';') {
        SkipToLineEnd();
        continue;
      }
      break;
    }
    if (p_ >= text_.size() || text_[p_] != '{') {
      Report(line, "a condition must be followed by \"{\"", Tr(kBlockNotStarted));
      return;
    }
    ++p_;
    // The condition's line is stored, so an unclosed block is reported where it was opened.
    openBlocks_.push_back(line);
  }

  const ScriptLint& lint_;
  std::string_view text_;
  const StatementSeen& seen_;
  std::size_t p_ = 1;  // the marker byte is not part of the script
  int line_ = 1;
  int lastLine_ = 1;
  bool endsTheScript_ = false;
  std::vector<int> openBlocks_;
  std::unordered_set<std::string> labels_;
  // Statements met so far that may wait or branch (all but assignments, labels and goto), and
  // their count when each label outside a block was met.
  std::size_t flowBreaks_ = 0;
  std::unordered_map<std::string, std::size_t> labelFlowBreaks_;
  std::vector<std::pair<std::string, int>> jumps_;
  std::vector<LintFinding> findings_;
  // Keyed by pointer, so counts follow each engine message pointer.
  std::unordered_map<const char*, std::size_t> reportedOfKind_;
  std::size_t unlisted_ = 0;
};

std::string ScriptLint::PlainText(std::string_view script) {
  // Copied because Convert rewrites the bytes in place.
  std::vector<char> text(script.begin(), script.end());
  // The form the interpreter reads: a maker's UTF-8 script is checked as the Shift-JIS it
  // becomes at load, with the same line numbers.
  ScriptSource::Convert(text);
  return std::string(text.begin(), text.end());
}

void ScriptLint::CollectDefines(std::string_view script) {
  const std::string text = PlainText(script);
  const std::string_view view(text);
  std::size_t at = 0;
  // "define" counts only as a whole word at a line or blank start followed by a blank. With
  // "define 名 bg01", the name "名" maps to "bg01".
  while ((at = view.find("define", at)) != std::string_view::npos) {
    const bool starts = at == 0 || IsBlank(view[at - 1]) || IsLineBreak(view[at - 1]);
    at += 6;
    if (!starts || at >= view.size() || !IsBlank(view[at])) continue;
    const std::size_t nameStart = view.find_first_not_of(" \t", at);
    // A name that runs to the end of the text without a break ends the search.
    if (nameStart == std::string_view::npos) return;
    const std::size_t nameEnd = view.find_first_of(" \t\r\n", nameStart);
    if (nameEnd == std::string_view::npos) return;
    const std::size_t valueStart = view.find_first_not_of(" \t", nameEnd);
    if (valueStart == std::string_view::npos || IsLineBreak(view[valueStart])) continue;
    // valueEnd may be npos, and substr then takes the value to the text's end. A later define of
    // the same name overwrites the earlier one.
    const std::size_t valueEnd = view.find_first_of(" \t\r\n;", valueStart);
    defines_[std::string(view.substr(nameStart, nameEnd - nameStart))] =
        std::string(view.substr(valueStart, valueEnd - valueStart));
  }
}

std::string ScriptLint::Expand(std::string_view word) const {
  // Only words that start with a lead byte are looked up, so ASCII words come back unchanged.
  // std::less<> lets the string_view be found without building a string.
  if (word.empty() || !IsLead(word[0])) return std::string(word);
  const auto found = defines_.find(word);
  return found == defines_.end() ? std::string(word) : found->second;
}

std::vector<LintFinding> ScriptLint::Check(std::string_view script, bool requireEnding,
                                           const StatementSeen& seen) const {
  std::vector<char> bytes(script.begin(), script.end());
  // The conversion notes are added after the walk and marked as UTF-8 messages.
  const std::vector<ScriptSource::Note> notes = ScriptSource::Convert(bytes);
  const std::string_view text(bytes.data(), bytes.size());
  std::vector<LintFinding> findings = Pass(*this, text, seen).Run(requireEnding);
  for (const ScriptSource::Note& note : notes) findings.push_back({note.line, note.text, "", true});
  // Judged on the converted bytes, and only for a script that has no byte order mark.
  if (!ScriptSource::HasByteOrderMark(script)) CheckShiftJis(text, findings);
  // The sort is stable, so findings on one line keep their order: those of the walk first, then
  // notes, then encoding findings.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const LintFinding& a, const LintFinding& b) { return a.line < b.line; });
  return findings;
}

}  // namespace halcyra
