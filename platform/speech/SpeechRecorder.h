// The speech sink of headless runs and tests: it keeps every text it was asked to speak, in
// order, with its language, so that a run can show what a player would have heard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/speech/SpeechSink.h"

namespace halcyra {

struct SpokenText {
  std::string utf8;
  std::string language;  // "ja", or empty for the service's own
  bool operator==(const SpokenText&) const = default;
};

class SpeechRecorder : public SpeechSink {
 public:
  bool Speak(std::string_view utf8, std::string_view language) override;
  void Stop() override { ++stops_; }
  bool Available() const override { return available_; }

  // Makes it behave as a missing speech service: nothing is kept from then on.
  void SetAvailable(bool available) { available_ = available; }
  const std::vector<SpokenText>& Spoken() const { return spoken_; }
  int Stops() const { return stops_; }
  // The texts one a line, newlines inside a text written as spaces: what --speech-log writes.
  std::string Log() const;

 private:
  std::vector<SpokenText> spoken_;
  int stops_ = 0;
  bool available_ = true;
};

}  // namespace halcyra
