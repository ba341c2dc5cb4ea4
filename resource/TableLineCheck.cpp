#include "resource/TableLineCheck.h"

#include <charconv>
#include <cstdint>

namespace halcyra {

bool TableLineCheck::Fail(TableFault fault) {
  if (fault_ == TableFault::kNone) fault_ = fault;
  return false;
}

bool TableLineCheck::Number(std::string_view word, int low, int high, int& value) {
  // Read wide, so that a number too large for an int still counts as a number out of range.
  std::int64_t wide = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), wide);
  if (word.empty() || end != word.data() + word.size() || error == std::errc::invalid_argument) {
    return Fail(TableFault::kForm);
  }
  if (error == std::errc::result_out_of_range || wide < low || wide > high) return Fail(TableFault::kRange);
  value = static_cast<int>(wide);
  return true;
}

}  // namespace halcyra
