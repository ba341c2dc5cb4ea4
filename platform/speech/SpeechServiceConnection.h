// One connection to the desktop's speech service, as SpeechDispatcherOutput's thread uses it.
// The connection to speech-dispatcher (SpeechDispatcherConnection) lives in the speech module
// libhalcyra-speech.so, so that the programs do not need libspeechd to start.
#pragma once

#include <string>

namespace halcyra {

class SpeechServiceConnection {
 public:
  virtual ~SpeechServiceConnection() = default;
  // socketPath: the service's socket, empty for the session's own. False with the reason in
  // error when the service cannot be reached.
  virtual bool Open(const std::string& socketPath, std::string& error) = 0;
  // Cuts off what is spoken and speaks text in language ("ja", or empty for the service's own).
  // False when the service did not take the text (it went away).
  virtual bool Say(const std::string& text, const std::string& language) = 0;
  virtual void Stop() = 0;
};

// The speech module's entry point: a new connection, not yet open.
using NewSpeechServiceConnectionEntry = SpeechServiceConnection* (*)();
inline constexpr char kNewSpeechServiceConnectionSymbol[] = "halcyra_new_speech_connection";

}  // namespace halcyra
