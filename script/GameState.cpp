/*
 * Carries out the state record's operations on its raw bytes: Clear resets it, ComputeChecksum
 * sums it for saves, the flag accessors read engine bytes as signed or 16-bit values, and the name
 * and resume-line helpers copy into its fixed fields.
 */
#include "script/GameState.h"

#include <algorithm>
#include <cstring>

#include "script/ScriptReader.h"

namespace halcyra {

void GameState::Clear() {
  // The whole record, checksum included, is zeroed at once, so the format number must be set again
  // afterwards.
  std::memset(static_cast<void*>(this), 0, sizeof(GameState));
  formatNumber = kFormatNumber;
  SetScriptName("open");
}

std::uint32_t GameState::ComputeChecksum() const {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(this);
  std::uint32_t sum = 0;
  // Starting at the format number leaves the checksum field out of its own sum.
  for (std::size_t i = offsetof(GameState, formatNumber); i < sizeof(GameState); ++i) sum += bytes[i];
  return sum;
}

SceneTone GameState::Tone() const {
  SceneTone tone;
  tone.topMaskUnits = flags[kTopMaskFlag];
  tone.bottomMaskStartUnits = flags[kBottomMaskFlag];
  tone.darkness = flags[kPageDimFlag];
  tone.brightness = SignedFlag(kScreenBrightnessFlag);
  return tone;
}

std::int16_t GameState::Flag16(int flag) const {
  // The low byte comes first: flags 0x10 and 0xFF give 0xFF10, which reads as -240. flag + 1 must
  // still lie below kFlagCount.
  return static_cast<std::int16_t>(flags[flag] | (flags[flag + 1] << 8));
}

void GameState::SetFlag16(int flag, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  flags[flag] = static_cast<std::uint8_t>(bits);
  flags[flag + 1] = static_cast<std::uint8_t>(bits >> 8);
}

void GameState::SetScriptName(std::string_view name) { CopyName(scriptName, name); }

void GameState::CopyNameInto(char* field, std::size_t size, std::string_view name) {
  const std::size_t limit = size - 1;
  std::size_t length = 0;
  while (length < name.size()) {
    const auto byte = static_cast<unsigned char>(name[length]);
    const std::size_t step = ScriptReader::IsLeadByte(byte) ? 2 : 1;
    // A character that would pass the limit is left out whole: in a 64-byte field, 62 single bytes
    // followed by a two-byte character keep only the 62.
    if (length + step > limit) break;
    length += step;
  }
  // A lead byte that ends the name steps one byte past its end; this clamp keeps the copy inside
  // the name.
  length = std::min(length, name.size());
  // An empty view may carry no address at all, which memcpy must not be given.
  if (length > 0) std::memcpy(field, name.data(), length);
  // Since length is at most size - 1, at least one zero always follows the text.
  std::memset(field + length, 0, size - length);
}

std::string_view GameState::ScriptName() const {
  // strnlen stops at the field's 64 bytes when no zero is present.
  return std::string_view(scriptName, strnlen(scriptName, sizeof scriptName));
}

LineIdentity GameState::ResumeLine() const {
  LineIdentity line;
  std::memcpy(&line, resumeLine, sizeof line);
  return line;
}

void GameState::SetResumeLine(const LineIdentity& line) { std::memcpy(resumeLine, &line, sizeof line); }

}  // namespace halcyra
