// Pieces the game's forms build their dialogs from.
#pragma once

#include <string_view>

#include "platform/dialogs/Dialog.h"

namespace halcyra {

// A control of kind with its name and caption (Shift-JIS); the rest as a DialogControl starts.
DialogControl MakeControl(DialogControlKind kind, std::string_view name,
                          std::string_view caption = {});

// An edit of the given width holding text, cut at maxBytes, with the caret after the text.
DialogControl MakeTextEdit(std::string_view name, std::string_view text, int maxBytes,
                           float width);

// The row most forms close with: "OK" (BtOk, pressed by Enter) and "キャンセル" (BtCancel, taken by
// Escape and by closing the window).
void SetOkCancelButtons(Dialog& dialog);

}  // namespace halcyra
