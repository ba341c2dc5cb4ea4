// The one way from the engine's Shift-JIS text to what a player sees or hears: message boxes,
// dialogs, menus, the window caption and the speech output all take their text from here.
// Whatever a game or a settings file holds, the result is valid UTF-8 that the dialog library
// can lay out: control bytes become visible escapes ("\x00"; line breaks and tabs stay where
// the shape keeps them, carriage returns are dropped), bytes that are not Shift-JIS become the
// replacement mark U+FFFD, and a text over its shape's budget is cut and ends with "…".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace halcyra {

class ShownText {
 public:
  struct Limits {
    bool keepLineBreaks = true;  // false: line breaks and tabs become spaces
    std::size_t maxBytes = 0;    // of the UTF-8 result, the closing "…" included
    std::size_t maxLines = 0;
  };
  // A box's text or a dialog's label: a few screens' worth.
  static constexpr Limits kBox{true, 3000, 40};
  // A caption, a title bar, a menu item or a list entry.
  static constexpr Limits kOneLine{false, 300, 1};
  // Limits for a text that another bound already keeps small (an edit field's buffer).
  static constexpr Limits Bytes(std::size_t maxBytes, bool keepLineBreaks) {
    return Limits{keepLineBreaks, maxBytes, maxBytes};
  }
  static constexpr char kEllipsis[] = "\xE2\x80\xA6";  // …

  ShownText(std::string_view shiftJis, const Limits& limits);
  static ShownText FromUtf8(std::string_view utf8, const Limits& limits);

  const std::string& Utf8() const { return utf8_; }
  // Whether the text was longer than its limits allow (the whole of it belongs on standard
  // error then).
  bool WasCut() const { return cut_; }

  // The common uses: a box's text and a one-line caption.
  static std::string Box(std::string_view shiftJis) { return ShownText(shiftJis, kBox).Utf8(); }
  static std::string Line(std::string_view shiftJis) { return ShownText(shiftJis, kOneLine).Utf8(); }
  // Every character made visible as above but nothing cut: the whole text for standard error.
  static std::string Whole(std::string_view shiftJis);

 private:
  ShownText() = default;
  static std::string_view Budgeted(std::string_view source, const Limits& limits);
  // shortened: the source was longer than the part converted.
  void Take(std::string_view utf8, const Limits& limits, bool shortened);
  void Sanitize(std::string_view utf8, bool keepLineBreaks);

  std::string utf8_;
  bool cut_ = false;
};

}  // namespace halcyra
