#include "platform/speech/SpeechDispatcherOutput.h"

#include <signal.h>

#include <cstdio>
#include <memory>

#include "platform/FeatureModule.h"
#include "platform/speech/SpeechServiceConnection.h"

namespace halcyra {
namespace {

// A connection from the speech module, opened by the first text spoken; null when the module
// cannot be opened (which the module has told on standard error).
std::unique_ptr<SpeechServiceConnection> NewConnection() {
  static FeatureModule module("speech", "libhalcyra-speech.so");
  std::string told;
  const auto create = reinterpret_cast<NewSpeechServiceConnectionEntry>(
      module.Entry(kNewSpeechServiceConnectionSymbol, told));
  return create != nullptr ? std::unique_ptr<SpeechServiceConnection>(create()) : nullptr;
}

}  // namespace

SpeechDispatcherOutput::SpeechDispatcherOutput(std::string socketPath)
    : socketPath_(std::move(socketPath)) {}

SpeechDispatcherOutput::~SpeechDispatcherOutput() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

bool SpeechDispatcherOutput::Speak(std::string_view utf8, std::string_view language) {
  return Post({false, std::string(utf8), std::string(language)});
}

void SpeechDispatcherOutput::Stop() { Post({true, {}, {}}); }

bool SpeechDispatcherOutput::Post(Request request) {
  if (failed_.load()) return false;
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(request);
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
  return true;
}

void SpeechDispatcherOutput::Run() {
  // The library writes to the service's socket with write(): a service that went away would
  // end the game with SIGPIPE. Blocked on this thread, the write fails with EPIPE instead.
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  std::string error;
  const std::unique_ptr<SpeechServiceConnection> connection = NewConnection();
  const bool open = connection != nullptr && connection->Open(socketPath_, error);
  if (connection != nullptr && !open) {
    std::fprintf(stderr, "halcyra: speech is not available: %s\n", error.c_str());
  }
  if (!open) failed_.store(true);
  settled_.store(true);
  std::unique_lock lock(mutex_);
  while (open) {
    wake_.wait(lock, [this] { return ending_ || pending_.has_value(); });
    if (ending_) break;
    const Request request = std::move(*pending_);
    pending_.reset();
    lock.unlock();
    if (request.stop) {
      connection->Stop();
    } else if (!connection->Say(request.text, request.language)) {
      std::fputs("halcyra: speech is not available: the service stopped answering\n", stderr);
      failed_.store(true);
      return;
    }
    lock.lock();
  }
}

}  // namespace halcyra
