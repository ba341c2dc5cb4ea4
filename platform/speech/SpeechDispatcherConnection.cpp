/*
 * Connects to speech-dispatcher through libspeechd and speaks text, using Japanese only when the
 * service offers a Japanese voice. Open picks an address, either the given socket or the library's
 * default. Connect opens the connection and then LearnVoices records whether a Japanese voice
 * exists and what the service's own language is. Say uses those findings to set the language only
 * when it changes. Library failure text is copied into error and freed by Failed.
 * halcyra_new_speech_connection is the module's exported entry point and hands the caller an
 * unopened connection to own.
 */
#include "platform/speech/SpeechDispatcherConnection.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace halcyra {
namespace {

constexpr char kClientName[] = "halcyra";
// What the library runs to start the service (Debian's speech-dispatcher package).
constexpr char kServiceProgram[] = "/usr/bin/speech-dispatcher";

// A voice counts when its language code begins with the given text, so "ja-JP" counts for "ja".
// The library's voice list is freed before returning, whatever was found.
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

SpeechDispatcherConnection::~SpeechDispatcherConnection() {
  if (connection_ != nullptr) spd_close(connection_);
}

bool SpeechDispatcherConnection::Open(const std::string& socketPath, std::string& error) {
  if (!socketPath.empty()) {
    // unix_socket_name takes a non-const char*, so a local copy supplies one; it only has to live
    // through the Connect call.
    std::string path = socketPath;
    SPDConnectionAddress address{};
    address.method = SPD_METHOD_UNIX_SOCKET;
    address.unix_socket_name = path.data();
    return Connect(&address, false, error);
  }
  char* failure = nullptr;
  SPDConnectionAddress* address = spd_get_default_address(&failure);
  if (address == nullptr) return Failed(failure, error);
  // The library may leave a message even when it returns an address, so it is freed on success
  // too.
  std::free(failure);
  // The service is started only where it is installed: its absence is the common case, and
  // the library's attempt to run a missing program loses its error text.
  const bool connected =
      Connect(address, false, error) ||
      (std::filesystem::exists(kServiceProgram) && Connect(address, true, error));
  // A failed first Connect has already written error; a successful spawning retry still returns
  // true with that text left in error.
  SPDConnectionAddress__free(address);
  return connected;
}

bool SpeechDispatcherConnection::Say(const std::string& text, const std::string& language) {
  spd_cancel(connection_);
  // For example, a request in "ja" with no Japanese voice and own language "en" speaks in "en".
  const std::string wanted = language == "ja" && japanese_ ? language : ownLanguage_;
  const bool change = !wanted.empty() && wanted != current_;
  // current_ changes only when the library accepts the language, so a refused change is tried
  // again on the next Say.
  if (change && spd_set_language(connection_, wanted.c_str()) == 0) current_ = wanted;
  return spd_say(connection_, SPD_TEXT, text.c_str()) >= 0;
}

void SpeechDispatcherConnection::Stop() { spd_cancel(connection_); }

bool SpeechDispatcherConnection::Connect(const SPDConnectionAddress* address, bool autospawn,
                                         std::string& error) {
  char* failure = nullptr;
  connection_ = spd_open2(kClientName, "main", nullptr, SPD_MODE_SINGLE, address,
                          autospawn ? 1 : 0, &failure);
  if (connection_ == nullptr) return Failed(failure, error);
  std::free(failure);
  LearnVoices();
  return true;
}

bool SpeechDispatcherConnection::Failed(char* failure, std::string& error) {
  // A null message from the library becomes "no connection", so error is never left empty on
  // failure.
  error = failure != nullptr ? failure : "no connection";
  std::free(failure);
  return false;
}

void SpeechDispatcherConnection::LearnVoices() {
  japanese_ = OffersLanguage(connection_, "ja");
  char* own = spd_get_language(connection_);
  if (own != nullptr) ownLanguage_ = own;
  std::free(own);
  if (!japanese_) {
    std::fputs("halcyra: speech: the synthesizer offers no Japanese voice\n", stderr);
  }
}

}  // namespace halcyra

extern "C" halcyra::SpeechServiceConnection* halcyra_new_speech_connection() {
  return new halcyra::SpeechDispatcherConnection();
}
