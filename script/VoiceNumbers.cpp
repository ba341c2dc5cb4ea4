#include "script/VoiceNumbers.h"

#include <cstddef>
#include <cstdint>

#include "script/Expression.h"
#include "script/ScriptReader.h"

namespace halcyra {
namespace {

constexpr int kMaxMessageNumbers = 4096;

bool BlankBefore(std::string_view text, std::size_t p) {
  if (p == 1) return true;
  const char before = text[p - 1];
  return before == ' ' || before == '\t' || before == '\r' || before == '\n';
}

bool IsVoiceWord(std::string_view text, std::size_t p) {
  const std::string_view rest = text.substr(p);
  for (const std::string_view word : {"vo ", "vo\t", "vox ", "vox\t"}) {
    if (rest.starts_with(word)) return BlankBefore(text, p);
  }
  return false;
}

}  // namespace

void ForEachVoiceNumber(std::string_view text,
                        const std::function<bool(int number, int position)>& visit) {
  const std::size_t size = text.size();
  int number = 0;
  // Byte 0 is the marker, not text: the first line starts right after it.
  std::size_t p = 1;
  while (p < size) {
    const char c = text[p];
    if (ScriptReader::IsLeadByte(static_cast<unsigned char>(c))) {
      p += 2;
    } else if (c == ';') {
      while (p < size && text[p] != '\n') ++p;
    } else if (text.substr(p).starts_with("vo_sel ")) {
      if (!visit(number++, static_cast<int>(p))) return;
      p += 7;
      const std::int32_t choices = LeadingNumber(text.substr(p));
      for (std::int32_t k = 0; k < choices && number < kMaxMessageNumbers; ++k) {
        if (!visit(number++, static_cast<int>(p))) return;
      }
      p += 1;
    } else if (IsVoiceWord(text, p)) {
      if (!visit(number++, static_cast<int>(p))) return;
      p += 3;
    } else {
      p += 1;
    }
  }
}

}  // namespace halcyra
