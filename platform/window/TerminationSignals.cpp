#include "platform/window/TerminationSignals.h"

#include <csignal>

namespace halcyra {
namespace {

// Written by the handlers, read by the main thread: a lock-free flag of the kind a handler may
// touch, and nothing else happens inside the handler.
volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void NoteTermination(int) { terminationRequested = 1; }

}  // namespace

bool InstallTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls go on; the request is read at the next frame.
  action.sa_flags = SA_RESTART;
  constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  bool installed = true;
  for (const int number : kSignals) installed = sigaction(number, &action, nullptr) == 0 && installed;
  return installed;
}

void RequestTermination() { terminationRequested = 1; }

bool TerminationRequested() { return terminationRequested != 0; }

}  // namespace halcyra
