// The desktop's speech service, speech-dispatcher (libspeechd), as a speech sink.
//
// Nothing is connected until the first text is spoken, so a player who never turns self-voicing
// on starts no service and loads no speech library: the connection comes from the speech module
// (libhalcyra-speech.so, SpeechDispatcherConnection), opened then. The connection and every call
// to the service run on a thread of its own: Speak and Stop only hand the latest request over
// and return, so a slow or missing service never holds up a frame. A request not yet carried
// out when a newer one comes is dropped, as the newer text would cut it off at once anyway.
// When the service cannot be reached the reason (or that the module cannot be opened) goes to
// standard error once and Available turns false; the game goes on without speech.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/speech/SpeechSink.h"

namespace halcyra {

class SpeechDispatcherOutput : public SpeechSink {
 public:
  // socketPath: the service's socket; empty for the session's own (SPEECHD_ADDRESS, else the
  // user's runtime folder), where the service is started when it is not running.
  explicit SpeechDispatcherOutput(std::string socketPath = {});
  ~SpeechDispatcherOutput() override;
  SpeechDispatcherOutput(const SpeechDispatcherOutput&) = delete;
  SpeechDispatcherOutput& operator=(const SpeechDispatcherOutput&) = delete;

  bool Speak(std::string_view utf8, std::string_view language) override;
  void Stop() override;
  bool Available() const override { return !failed_.load(); }
  // True once the connection attempt is over, whichever way it went (for tests).
  bool ConnectionSettled() const { return settled_.load(); }

 private:
  struct Request {
    bool stop = false;
    std::string text;
    std::string language;
  };
  // Hands a request to the speaking thread, started by the first one.
  bool Post(Request request);
  // The speaking thread: connects, then carries out requests until the sink is destroyed.
  void Run();

  std::string socketPath_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> pending_;
  bool ending_ = false;
  std::atomic<bool> failed_{false};
  std::atomic<bool> settled_{false};
  std::thread worker_;
};

}  // namespace halcyra
