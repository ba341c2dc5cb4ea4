/*
 * Draws the current local date and time as text on the date sprite for the date_disp and
 * date_disp2 statements. DateDisplay reads a position and a format, and ExpandDate turns the
 * format into text. Each %y, %m, %d, %h, %n or %s becomes two-byte digits, and every other
 * character is copied whole. date_disp then waits for an advance click; date_disp2 returns at
 * once.
 */
#include "scenario/DateDisplay.h"

#include <cstdio>
#include <ctime>

#include "graphics/SpriteTable.h"
#include "platform/Platform.h"
#include "scenario/EffectSupport.h"
#include "scenario/WaitInputWatch.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/InputState.h"
#include "script/ScriptReader.h"

namespace halcyra {
namespace {

constexpr int kDateFontIndex = 0;  // the 24-pixel game font
constexpr int kDateCharacterWidth = 24;
constexpr unsigned char kWideDigitLead = 0x82;
constexpr int kWideDigitOffset = 31;

// Appends unit (one character) unless the text would grow past its capacity; false then.
bool AppendUnit(std::string& text, std::string_view unit) {
  // A unit that does not fit is dropped whole, so a two-byte character is never split. Once this
  // returns false, ExpandDate stops reading the format.
  if (text.size() + unit.size() > kDateTextCapacity) return false;
  text += unit;
  return true;
}

// The digits of one date or time field, or an empty text for an unknown code.
std::string FieldDigits(char code, const std::tm& time) {
  int value = 0;
  bool twoDigits = true;
  // ORing with 0x20 lowercases an ASCII letter, so %Y and %y give the same field.
  switch (code | 0x20) {  // either case
    // Year, month and day have no padding, so March gives "3". Hour, minute and second always have
    // two digits, so 7 minutes gives "07".
    case 'y': value = time.tm_year + 1900; twoDigits = false; break;
    case 'm': value = time.tm_mon + 1; twoDigits = false; break;
    case 'd': value = time.tm_mday; twoDigits = false; break;
    case 'h': value = time.tm_hour; break;
    case 'n': value = time.tm_min; break;
    case 's': value = time.tm_sec; break;
    default: return "";
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, twoDigits ? "%02d" : "%d", value);
  return digits;
}

// Each ASCII digit becomes two bytes: kWideDigitLead, then the digit plus 31. For example, '5'
// (0x35) becomes 0x82 0x54. This stops at the first pair that does not fit and keeps the digits
// already added.
bool AppendWide(std::string& text, std::string_view digits) {
  for (const char digit : digits) {
    const char wide[2] = {static_cast<char>(kWideDigitLead),
                          static_cast<char>(digit + kWideDigitOffset)};
    if (!AppendUnit(text, std::string_view(wide, 2))) return false;
  }
  return true;
}

// Only an ASCII letter after '%' makes a field code; "%5" or "%%" is copied as it stands.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool DateDisplay(CScript& script, bool waits) {
  script.ConsumeToken();
  const int x = script.EvaluateParameter();
  const int y = script.EvaluateParameter();
  char format[kDateTextCapacity + 1];
  // The extra byte holds the terminator of a format that fills the whole capacity.
  script.ReadParameter(format, sizeof format);
  // The parameters are read before this check, so fast-forward still consumes them and leaves the
  // script positioned after the statement.
  if (script.IsFastForward()) return true;
  Engine& engine = script.GetEngine();
  const std::time_t now = script.GetPlatform().WallClock();
  std::tm local{};
  localtime_r(&now, &local);
  CDIBSprite& sprite = engine.sprites->At(kDateSlot);
  sprite.SetText(ExpandDate(format, local), engine.fonts[kDateFontIndex], kWhite,
                 kDateCharacterWidth, false);
  sprite.SetPosition(x, y);
  if (!waits) return true;
  // A wait for the player's click like a message wait: other input leaves it waiting again.
  Platform& platform = script.GetPlatform();
  // With ignoreBranches set, the loop below never runs, so the text is drawn but no click is
  // awaited.
  if (!engine.ignoreBranches) platform.WaitingForInput();
  WaitInputWatch watch(script);
  while (!engine.ignoreBranches) {
    if (script.WaitStep(true, false)) return true;
    // Clearing all input stops the click that ended the wait from also advancing the next
    // statement.
    if (engine.input.IsLatched(kInputAdvance)) {
      engine.input.ClearInput(0, true);
      return true;
    }
    if (watch.InputArrived()) platform.WaitingForInput();
    watch.Settle();
  }
  return true;
}

}  // namespace

std::string ExpandDate(std::string_view format, const std::tm& time) {
  std::string text;
  std::size_t i = 0;
  bool room = true;
  while (room && i < format.size()) {
    const char c = format[i];
    // A lead byte with a byte after it is copied as one pair. A lead byte at the very end falls
    // through and is copied alone.
    if (ScriptReader::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < format.size()) {
      room = AppendUnit(text, format.substr(i, 2));
      i += 2;
    } else if (c == '%' && i + 1 < format.size() && IsLetter(format[i + 1])) {
      room = AppendWide(text, FieldDigits(format[i + 1], time));
      i += 2;
    } else {
      room = AppendUnit(text, format.substr(i, 1));
      ++i;
    }
  }
  return text;
}

void RegisterDateDisplayStatements(CScript& script) {
  script.SetStatementHandler("date_disp", [](CScript& s) { return DateDisplay(s, true); });
  script.SetStatementHandler("date_disp2", [](CScript& s) { return DateDisplay(s, false); });
}

}  // namespace halcyra
