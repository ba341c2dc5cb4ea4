#include "platform/speech/SelfVoicing.h"

#include <string>

#include "platform/dialogs/MessageBoxDialog.h"
#include "platform/text/ShownText.h"

namespace halcyra {
namespace {

// The UTF-8 lead bytes of the blocks Japanese text is written in: U+3000..U+9FFF (punctuation,
// kana, kanji) lead with E3..E9, U+FF00..U+FFEF (full-width forms) with EF BC..EF BF.
bool StartsJapaneseCharacter(std::string_view utf8, std::size_t i) {
  const auto lead = static_cast<unsigned char>(utf8[i]);
  if (lead >= 0xE3 && lead <= 0xE9) return true;
  return lead == 0xEF && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0xBC;
}

}  // namespace

// Each time it is turned on, a missing service is worth telling again.
void SelfVoicing::SetEnabled(bool enabled) {
  if (enabled_ && !enabled) sink_.Stop();
  if (!enabled_ && enabled) unavailableTold_ = false;
  enabled_ = enabled;
}

void SelfVoicing::Stop() {
  if (enabled_) sink_.Stop();
}

bool SelfVoicing::TakeUnavailableNotice() {
  if (!enabled_ || unavailableTold_ || sink_.Available()) return false;
  unavailableTold_ = true;
  return true;
}

bool SelfVoicing::SayShiftJis(std::string_view shiftJis) {
  if (!enabled_ || shiftJis.empty()) return false;
  return SayUtf8(ShownText::Box(shiftJis));
}

bool SelfVoicing::SayUtf8(std::string_view utf8) {
  if (!enabled_ || utf8.empty()) return false;
  return Announce(ShownText::FromUtf8(utf8, ShownText::kBox).Utf8());
}

bool SelfVoicing::Announce(std::string_view utf8) {
  return sink_.Speak(utf8, LanguageOf(utf8));
}

bool SelfVoicing::SayMessageBox(const MessageBoxDialog& box) {
  if (!enabled_) return false;
  std::string spoken = box.TextUtf8();
  for (const MessageBoxResult button : box.Buttons()) {
    spoken += '\n';
    spoken += MessageBoxDialog::LabelOf(button);
  }
  return SayUtf8(spoken);
}

std::string_view SelfVoicing::LanguageOf(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (StartsJapaneseCharacter(utf8, i)) return "ja";
  }
  return {};
}

}  // namespace halcyra
