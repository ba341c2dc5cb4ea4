// The reading of one line of a game table (the extras' unlock tables, the tints, the option
// screen's layout), keeping what is wrong with it, so that a maker learns why a line was passed
// over and not only that it was.
#pragma once

#include <functional>
#include <string_view>

namespace halcyra {

// What is wrong with a table line.
enum class TableFault {
  kNone,            // the line was used
  kForm,            // not the table's form: a word missing or one too many, a word that is no number
  kRange,           // a number outside what the table allows, or a place off the screen
  kDuplicate,       // an entry an earlier line already gave
  kTooMany,         // beyond the entries the table (or a gallery group) holds
  kUnknownName,     // a name the table does not know (a control of the option screen)
  kUnknownPicture,  // a picture the game does not have
};

// Told the number (from 1), text and fault of every line a table cannot use.
using BadTableLine = std::function<void(int lineNumber, std::string_view line, TableFault fault)>;

class TableLineCheck {
 public:
  // Notes fault unless an earlier one was noted; false, for a reader's chain of checks.
  bool Fail(TableFault fault);
  // word as a whole decimal number within low..high into value; else false, noting kForm for a
  // word that is no number and kRange for a number outside.
  bool Number(std::string_view word, int low, int high, int& value);
  // The first fault noted; kNone while there was none.
  TableFault Fault() const { return fault_; }

 private:
  TableFault fault_ = TableFault::kNone;
};

}  // namespace halcyra
