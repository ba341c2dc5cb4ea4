// What each statement word takes after it: how many arguments, of which kind, named how. The
// interpreter uses it to stop a statement whose line holds too few arguments before it reads the
// lines below as its arguments; the game checker uses it to check every argument of every script.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

enum class ArgumentKind {
  kNumber,         // an expression
  kDecimal,        // a decimal number ("0.5") or an expression
  kChoice,         // one of the words listed in choices
  kWord,           // any word
  kText,           // a text (quoted when it holds blanks)
  kPicture,        // cg\NAME.bmp or cg\NAME.psd
  kSound,          // wav\NAME.wav
  kScript,         // scr\NAME.scr
  kLabel,          // @NAME in the same script
  kMovie,          // NAME, or NAME.mpg when it has no dot, beside the program
  kMidi,           // NAME.mid beside the program
  kFlag,           // F123 or 123
};

struct ArgumentShape {
  const char* name;
  ArgumentKind kind;
  const char* choices;  // "LOOP|LOOP_NONE" for kChoice, else empty
};

struct StatementShape {
  const char* word;
  std::vector<ArgumentShape> arguments;
};

class StatementShapes {
 public:
  // The shape of a statement word; null for a word that is no statement word.
  static const StatementShape* Find(std::string_view word);
  // Every statement word's shape, in the dispatcher's order.
  static const std::vector<StatementShape>& All();

  // "window: 12 numbers and names expected, 3 given".
  static std::string CountMessage(const StatementShape& shape, std::size_t given);
  // The arguments on the line from position of text (after the statement's word) up to the line
  // end or a comment; a quoted argument counts once, line breaks inside it included.
  static std::size_t ArgumentsOnLine(std::string_view text, std::size_t position);
  // Whether a word is one of the choices ("LOOP|LOOP_NONE").
  static bool IsChoice(std::string_view choices, std::string_view word);
  // Whether text reads as a number of the kind: digits, variables, flags, operators, or a
  // define name (a double-byte word); decimals may hold one point.
  static bool IsNumber(std::string_view text, bool decimal);
};

}  // namespace halcyra
