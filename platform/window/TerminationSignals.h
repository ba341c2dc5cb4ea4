// Requests from outside the game to end it: SIGTERM (shutdown, logout, kill), SIGINT (Ctrl+C in
// a terminal), SIGHUP (the terminal or the session went away) and the desktop session's quit. The handlers only note the
// request; the main window reads it between statements and in every wait and ends the game as
// a confirmed quit does, without the question, so that the exit save, the read list and the
// settings are written.
#pragma once

namespace halcyra {

// Installs the handlers of the three signals for the process. Installed before the window
// system starts, they also keep it from turning the signals into quit events of its own.
// False when one could not be installed.
bool InstallTerminationHandlers();

// The desktop session's quit, as the window system reports it, asks the same as a signal.
void RequestTermination();

// A termination signal or the session's quit arrived since the handlers were installed.
bool TerminationRequested();

}  // namespace halcyra
