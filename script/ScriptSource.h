// The bytes of a script file turned into the form the reader takes: Shift-JIS, CR LF line ends,
// a marker byte first. Makers' editors save LF line ends and UTF-8 with a byte order mark; both
// are converted here, so that every statement, line number, label and read-list position is the
// one the CR LF Shift-JIS form of the same script has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

class ScriptSource {
 public:
  // A note for the script's writer about one line of it, in UTF-8.
  struct Note {
    int line = 0;
    std::string text;
  };

  // Converts a script file's bytes in place: a scrambled body (marker "X") is unscrambled and
  // its marker becomes "N"; a text that starts with a UTF-16 byte order mark (as some editors
  // save "Unicode") is read as UTF-16 and taken on as UTF-8; a text that starts with the UTF-8
  // byte order mark loses the mark and
  // is converted to Shift-JIS (its marker is then the byte after the mark, never taken for the
  // scrambled marker); every LF that has no
  // CR before it gets one. Returns the notes for the script's writer, in line order, each
  // beginning "line N: " (in UTF-8): each character Shift-JIS cannot hold (shown as
  // '?') named with its column, a script saved as UTF-16, and a first line that holds a statement
  // (its first byte is taken as the marker and never read). Nothing is refused: the text is read
  // as converted either way.
  static std::vector<std::string> ToReaderForm(std::vector<char>& bytes);
  // The same conversion, its notes with their lines apart (the game checker prints them as
  // FILE:LINE).
  static std::vector<Note> Convert(std::vector<char>& bytes);
  // Whether bytes start with the UTF-8 byte order mark, or a UTF-16 one.
  static bool HasByteOrderMark(std::string_view bytes);

 private:
  static bool IsUtf16(std::string_view bytes);
  // Whether the bytes were UTF-16 (and are now UTF-8).
  static bool ConvertFromUtf16(std::vector<char>& bytes);
  static void ConvertFromUtf8(std::vector<char>& bytes, std::vector<Note>& notes);
  static void AddCarriageReturns(std::vector<char>& bytes);
  static void CheckFirstLine(const std::vector<char>& bytes, std::vector<Note>& notes);
};

}  // namespace halcyra
