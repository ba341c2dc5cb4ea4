#include "platform/speech/SpeechDispatcherOutput.h"

#include <libspeechd.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

namespace halcyra {
namespace {

constexpr char kClientName[] = "halcyra";
// What the library runs to start the service (Debian's speech-dispatcher package).
constexpr char kServiceProgram[] = "/usr/bin/speech-dispatcher";

bool OffersLanguage(SPDConnection* connection, std::string_view language) {
  SPDVoice** voices = spd_list_synthesis_voices(connection);
  if (voices == nullptr) return false;
  bool found = false;
  for (SPDVoice** voice = voices; *voice != nullptr && !found; ++voice) {
    const char* offered = (*voice)->language;
    found = offered != nullptr && std::string_view(offered).starts_with(language);
  }
  free_spd_voices(voices);
  return found;
}

}  // namespace

// One open connection to the service, with what it was found to offer.
class SpeechDispatcherOutput::Connection {
 public:
  ~Connection() {
    if (connection_ != nullptr) spd_close(connection_);
  }

  // False with the reason in error when the service cannot be reached.
  bool Open(const std::string& socketPath, std::string& error) {
    if (!socketPath.empty()) {
      std::string path = socketPath;
      SPDConnectionAddress address{};
      address.method = SPD_METHOD_UNIX_SOCKET;
      address.unix_socket_name = path.data();
      return Connect(&address, false, error);
    }
    char* failure = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&failure);
    if (address == nullptr) return Failed(failure, error);
    std::free(failure);
    // The service is started only where it is installed: its absence is the common case, and
    // the library's attempt to run a missing program loses its error text.
    const bool connected =
        Connect(address, false, error) ||
        (std::filesystem::exists(kServiceProgram) && Connect(address, true, error));
    SPDConnectionAddress__free(address);
    return connected;
  }

  // Japanese only where the synthesizer has it; otherwise the service's own language. False
  // when the service did not take the text (it went away).
  bool Say(const std::string& text, const std::string& language) {
    spd_cancel(connection_);
    const std::string wanted = language == "ja" && japanese_ ? language : ownLanguage_;
    const bool change = !wanted.empty() && wanted != current_;
    if (change && spd_set_language(connection_, wanted.c_str()) == 0) current_ = wanted;
    return spd_say(connection_, SPD_TEXT, text.c_str()) >= 0;
  }

  void Stop() { spd_cancel(connection_); }

 private:
  bool Connect(const SPDConnectionAddress* address, bool autospawn, std::string& error) {
    char* failure = nullptr;
    connection_ = spd_open2(kClientName, "main", nullptr, SPD_MODE_SINGLE, address,
                            autospawn ? 1 : 0, &failure);
    if (connection_ == nullptr) return Failed(failure, error);
    std::free(failure);
    LearnVoices();
    return true;
  }

  static bool Failed(char* failure, std::string& error) {
    error = failure != nullptr ? failure : "no connection";
    std::free(failure);
    return false;
  }

  void LearnVoices() {
    japanese_ = OffersLanguage(connection_, "ja");
    char* own = spd_get_language(connection_);
    if (own != nullptr) ownLanguage_ = own;
    std::free(own);
    if (!japanese_) {
      std::fputs("halcyra: speech: the synthesizer offers no Japanese voice\n", stderr);
    }
  }

  SPDConnection* connection_ = nullptr;
  bool japanese_ = false;
  std::string ownLanguage_;
  std::string current_;
};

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
  auto connection = std::make_unique<Connection>();
  std::string error;
  const bool open = connection->Open(socketPath_, error);
  if (!open) {
    std::fprintf(stderr, "halcyra: speech is not available: %s\n", error.c_str());
    failed_.store(true);
  }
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
