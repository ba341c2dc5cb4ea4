#include "scenario/MessageSpeech.h"

#include "platform/Platform.h"
#include "platform/speech/SelfVoicing.h"
#include "scenario/MessageWindow.h"
#include "script/CScript.h"
#include "script/Engine.h"
#include "script/ScriptReader.h"

namespace halcyra {
namespace {

bool Skipping(const Engine& engine) {
  return engine.skipMode || engine.input.IsHeld(kInputSkip);
}

// The index past a "$" code: ruby runs to the next "$", any other code is the mark and a letter.
std::size_t SkipDollarCode(std::string_view text, std::size_t i) {
  if (i + 1 < text.size() && text[i + 1] == 'r') {
    const std::size_t end = text.find('$', i + 2);
    return end == std::string_view::npos ? text.size() : end + 1;
  }
  return i + (i + 1 < text.size() && text[i + 1] == 'n' ? 2 : 1);
}

}  // namespace

std::string SpokenMessageText(std::string_view shiftJis) {
  std::string spoken;
  for (std::size_t i = 0; i < shiftJis.size();) {
    const char c = shiftJis[i];
    if (ScriptReader::IsLeadByte(static_cast<unsigned char>(c))) {
      // A character cut off after its first byte is dropped.
      if (i + 1 < shiftJis.size()) spoken.append(shiftJis.substr(i, 2));
      i += 2;
    } else if (c == '$') {
      i = SkipDollarCode(shiftJis, i);
    } else if (c == '\\') {
      const char code = i + 1 < shiftJis.size() ? shiftJis[i + 1] : '\0';
      const bool lineBreak = code == 'n' || code == 'N';
      if (lineBreak) spoken += '\n';
      i += 2;
    } else {
      if (c != '\r') spoken += c;
      i += 1;
    }
  }
  // The line break that ends a message's last line is no pause worth speaking.
  while (!spoken.empty() && spoken.back() == '\n') spoken.pop_back();
  return spoken;
}

void SpeakMessage(CScript& script, std::string_view shownShiftJis) {
  Engine& engine = script.GetEngine();
  SelfVoicing& speech = script.GetPlatform().Speech();
  if (!speech.Enabled()) return;
  // The message before is cut off either way: skipping, nothing of it is wanted any more.
  if (Skipping(engine)) return speech.Stop();
  std::string spoken;
  const std::optional<std::string>& name = engine.message.speakerName;
  if (name.has_value() && !name->empty()) spoken = ExpandPlaceholders(*name, engine) + '\n';
  spoken += SpokenMessageText(shownShiftJis);
  speech.SayShiftJis(spoken);
}

int SpeakChoice(CScript& script, int highlighted, int spokenLast) {
  const Engine& engine = script.GetEngine();
  if (highlighted == spokenLast) return spokenLast;
  if (highlighted >= 0 && highlighted < engine.choices.registered) {
    script.GetPlatform().Speech().SayShiftJis(engine.choices.texts[highlighted]);
  }
  return highlighted;
}

}  // namespace halcyra
