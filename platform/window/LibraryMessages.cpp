/*
 * Keeps SDL's and ALSA's own messages off the terminal by sending them to GameLog, unless Verbose
 * finds the environment asking for them. RouteToLog replaces SDL's log output function and, where
 * libasound can be loaded, ALSA's error handler. Each handler writes one log entry per message,
 * prefixed with its library's name.
 */
#include "platform/window/LibraryMessages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files/GameLog.h"

namespace halcyra {
namespace {

// snd_lib_error_handler_t and snd_lib_error_set_handler of libasound.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

// Category and priority are dropped, so every SDL message is logged the same way.
void LogSdlMessage(void*, int, SDL_LogPriority, const char* message) {
  GameLog::Write(std::string("SDL: ") + message);
}

void LogAlsaMessage(const char* file, int line, const char* function, int error,
                    const char* format, ...) {
  // vsnprintf cuts a message longer than 511 characters there.
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  std::string entry = std::string("ALSA: ") + (file != nullptr ? file : "") + ":" +
                      std::to_string(line) + " (" + (function != nullptr ? function : "") + ") " +
                      text;
  // A negative code is made positive first, so -2 is written with the text of strerror(2).
  if (error != 0) entry += std::string(": ") + std::strerror(error < 0 ? -error : error);
  GameLog::Write(entry);
}

// The library stays loaded, so that the handler is the one SDL's ALSA output meets when it loads
// the same library.
void CatchAlsaMessages() {
  // Without the library, or without its setter, ALSA keeps printing through its own handler.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  const auto setHandler =
      reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(&LogAlsaMessage);
}

}  // namespace

bool LibraryMessages::Verbose() {
  const char* value = std::getenv(kVerboseVariable);
  // Unset, "" and "0" count as quiet, and any other value is verbose, "00" included.
  return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void LibraryMessages::RouteToLog() {
  // When verbose, both libraries keep printing as they normally do.
  if (Verbose()) return;
  SDL_LogSetOutputFunction(&LogSdlMessage, nullptr);
  CatchAlsaMessages();
}

}  // namespace halcyra
