#include "platform/text/ShiftJis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "platform/text/ShiftJisText.h"

namespace halcyra {
namespace {

bool IsTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes an unconvertible character takes: a Shift-JIS lead byte with a trail byte is
// one (unassigned) character, as is a UTF-8 lead byte with its continuation bytes (a character
// code page 932 has no place for); anything else is skipped a byte at a time.
std::size_t BrokenCharacterLength(bool fromShiftJis, const char* in, std::size_t left) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(in);
  if (fromShiftJis) {
    return left >= 2 && IsShiftJisLeadByte(bytes[0]) && IsTrailByte(bytes[1]) ? 2 : 1;
  }
  std::size_t length = 1;
  if (bytes[0] >= 0xC0) {
    while (length < left && length < 4 && IsUtf8Continuation(bytes[length])) ++length;
  }
  return length;
}

// Converts with iconv, replacing each character that cannot be converted by replacement and
// going on, so that a broken name or message still shows what it can; counts the replacements.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, std::size_t& replaced) {
  const bool fromShiftJis = std::string_view(from) == "CP932";
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(input);
  std::string output;
  output.resize(input.size() * 3 + 4);
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  while (inLeft > 0) {
    if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      const std::size_t used = static_cast<std::size_t>(out - output.data());
      output.resize(output.size() * 2);
      out = output.data() + used;
      outLeft = output.size() - used;
      continue;
    }
    // An invalid or incomplete sequence: show one replacement and step over it.
    if (outLeft < replacement.size()) {
      const std::size_t used = static_cast<std::size_t>(out - output.data());
      output.resize(output.size() * 2 + replacement.size());
      out = output.data() + used;
      outLeft = output.size() - used;
    }
    out = std::copy(replacement.begin(), replacement.end(), out);
    outLeft -= replacement.size();
    ++replaced;
    const std::size_t skipped = BrokenCharacterLength(fromShiftJis, in, inLeft);
    in += skipped;
    inLeft -= skipped;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
  output.resize(static_cast<std::size_t>(out - output.data()));
  iconv_close(converter);
  return output;
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view shiftJis, std::string_view replacement) {
  std::size_t replaced = 0;
  return Convert("UTF-8", "CP932", shiftJis, replacement, replaced);
}

std::string Utf8ToShiftJis(std::string_view utf8) {
  std::size_t replaced = 0;
  return Utf8ToShiftJis(utf8, replaced);
}

std::string Utf8ToShiftJis(std::string_view utf8, std::size_t& replaced) {
  replaced = 0;
  return Convert("CP932", "UTF-8", utf8, "?", replaced);
}

}  // namespace halcyra
