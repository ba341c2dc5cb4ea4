// The read list's numbering of a script: its voice statements counted in text order.
#pragma once

#include <functional>
#include <string_view>

namespace halcyra {

// Calls visit(number, position) for every read-list number of a script text whose byte 0 is the
// marker: one at each `vo` or `vox` statement, and at `vo_sel` one for the statement and one for
// each of its choices. Comments and double-byte characters are passed over. Stops early when
// visit returns false.
void ForEachVoiceNumber(std::string_view text,
                        const std::function<bool(int number, int position)>& visit);

}  // namespace halcyra
