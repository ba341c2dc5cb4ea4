// A connection to speech-dispatcher through libspeechd, with what the service was found to
// offer; built into the speech module (libhalcyra-speech.so) with the module's entry point.
#pragma once

#include <libspeechd.h>

#include <string>

#include "platform/speech/SpeechServiceConnection.h"

namespace halcyra {

class SpeechDispatcherConnection final : public SpeechServiceConnection {
 public:
  SpeechDispatcherConnection() = default;
  ~SpeechDispatcherConnection() override;
  SpeechDispatcherConnection(const SpeechDispatcherConnection&) = delete;
  SpeechDispatcherConnection& operator=(const SpeechDispatcherConnection&) = delete;

  bool Open(const std::string& socketPath, std::string& error) override;
  // Japanese only where the synthesizer has it; otherwise the service's own language.
  bool Say(const std::string& text, const std::string& language) override;
  void Stop() override;

 private:
  bool Connect(const SPDConnectionAddress* address, bool autospawn, std::string& error);
  static bool Failed(char* failure, std::string& error);
  void LearnVoices();

  SPDConnection* connection_ = nullptr;
  bool japanese_ = false;
  std::string ownLanguage_;
  std::string current_;
};

}  // namespace halcyra
