// Where the game's spoken text goes: the desktop's speech service (SpeechDispatcherOutput), or
// a recorder in headless runs and tests (SpeechRecorder). SelfVoicing decides what is spoken.
#pragma once

#include <string_view>

namespace halcyra {

class SpeechSink {
 public:
  virtual ~SpeechSink() = default;
  // Starts speaking utf8 in language ("ja", or empty for the service's own), cutting off what
  // was being spoken, and returns at once; false when the service is known to be missing.
  virtual bool Speak(std::string_view utf8, std::string_view language) = 0;
  // Cuts off what is being spoken.
  virtual void Stop() = 0;
  // False once the service was found missing; true while that is not known yet.
  virtual bool Available() const = 0;
};

}  // namespace halcyra
