#pragma once
// The signals that end the program from outside. SIGINT, SIGTERM and SIGHUP
// (Ctrl-C in the starting terminal, a kill, the terminal closing) only note
// the request; the program's own waits see it and leave through the orderly
// exit, so the session's data is saved. A crash signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGABRT) writes a prepared message to standard error and ends the
// process at once, non-zero, without touching any file: after a crash the
// tables in memory cannot be trusted, and the files on disk hold the last
// good save.
//
// A signal handler can only reach process-wide state, so the request flag
// and the prepared messages are the one piece of state kept outside the
// program's context.

#include <csignal>
#include <string_view>

namespace kz {

// Installs the handlers while it lives and puts the previous ones back when
// it goes. One at a time.
class ExitSignals {
 public:
  ExitSignals();
  ~ExitSignals();
  ExitSignals(const ExitSignals&) = delete;
  ExitSignals& operator=(const ExitSignals&) = delete;

  // The message written to standard error on a crash signal (code page 437
  // bytes are written as given; keep it to ASCII). Longer texts are cut.
  static void SetCrashMessage(int signal_number, std::string_view text);
};

// True once SIGINT, SIGTERM or SIGHUP has arrived.
bool ExitSignalReceived();
// The signal that asked for the exit (0 when none).
int ExitSignalNumber();
// Forgets a request (a new run in the same process: tests).
void ClearExitSignal();

}  // namespace kz
