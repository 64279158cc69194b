#pragma once
// A child process whose files may grow to a given size at most: a write past
// it is cut short, the way a full disk cuts it.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace kz::test {

// Runs fn in a child process limited to files of max_bytes (with SIGXFSZ
// ignored, a write past the limit fails instead of killing the child); the
// child's exit status is fn's result. Returns the wait status, or -1 when
// the child could not be started.
template <typename Fn>
int RunWithFileSizeLimit(rlim_t max_bytes, bool ignore_sigxfsz, Fn fn) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    rlimit limit{max_bytes, max_bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (ignore_sigxfsz) signal(SIGXFSZ, SIG_IGN);
    _exit(fn());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

}  // namespace kz::test
