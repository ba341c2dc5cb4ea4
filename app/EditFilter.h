// Filters for the text the player types into a dialog's edit: the characters a field refuses are
// taken out, and the caret stays where the player was typing.
#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// Keeps the characters of text (Shift-JIS) that keep accepts (it sees each character's one or
// two bytes); caret, a byte offset, moves left by the bytes taken out before it.
void KeepCharacters(std::string& text, int& caret, bool (*keep)(std::string_view character));

}  // namespace halcyra
