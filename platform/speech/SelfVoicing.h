// Self-voicing: the game reading its own text aloud for players who cannot read it comfortably.
// It is off until the player turns it on; while on, the messages, the choice and menu item under
// the pointer or keys, and the boxes and dialogs that open are spoken through a SpeechSink. Each
// new text cuts off the one before, so a player who moves on quickly hears only the current one.
// Japanese text asks for a Japanese voice ("ja").
#pragma once

#include <string_view>

#include "platform/speech/SpeechSink.h"

namespace halcyra {

class MessageBoxDialog;

class SelfVoicing {
 public:
  explicit SelfVoicing(SpeechSink& sink) : sink_(sink) {}
  SelfVoicing(const SelfVoicing&) = delete;
  SelfVoicing& operator=(const SelfVoicing&) = delete;

  // Turning it off silences what is being spoken.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  // False once the speech service was found missing.
  bool Available() const { return sink_.Available(); }
  // True once, the first time the service is found missing after self-voicing was turned on,
  // so that the player can be told.
  bool TakeUnavailableNotice();

  // While on: speaks the text (Shift-JIS or UTF-8), cutting off what was being spoken. Empty
  // text is passed over. False when nothing was spoken.
  bool SayShiftJis(std::string_view shiftJis);
  bool SayUtf8(std::string_view utf8);
  // While on: cuts off what is being spoken.
  void Stop();
  // Speaks whether on or off: the notice that self-voicing was just turned on or off.
  bool Announce(std::string_view utf8);
  // While on: a box's text, then its buttons.
  bool SayMessageBox(const MessageBoxDialog& box);

  // "ja" for text with Japanese characters (kana, kanji, full-width forms), else empty.
  static std::string_view LanguageOf(std::string_view utf8);

 private:
  SpeechSink& sink_;
  bool enabled_ = false;
  bool unavailableTold_ = false;
};

}  // namespace halcyra
