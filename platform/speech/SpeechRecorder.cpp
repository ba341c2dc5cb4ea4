/*
 * Keeps the recorder's spoken texts and writes them as a log, one text a line.
 */
#include "platform/speech/SpeechRecorder.h"

#include <algorithm>

namespace halcyra {

bool SpeechRecorder::Speak(std::string_view utf8, std::string_view language) {
  // When unavailable, nothing is kept and false is returned.
  if (!available_) return false;
  spoken_.push_back({std::string(utf8), std::string(language)});
  return true;
}

std::string SpeechRecorder::Log() const {
  std::string log;
  for (const SpokenText& text : spoken_) {
    std::string line = text.utf8;
    // For example, "a\nb" is logged as "a b\n".
    std::replace(line.begin(), line.end(), '\n', ' ');
    log += line + '\n';
  }
  return log;
}

}  // namespace halcyra
