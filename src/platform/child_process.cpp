#include "platform/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/display.h"

extern char** environ;

namespace kz {

namespace {

// How long a child asked to end may take before it is killed.
constexpr int kTerminateGraceMs = 500;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The parent's environment with the child's own variables set.
std::vector<std::string> ChildEnvironment(const ChildSpec& spec) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string text(*entry);
    bool replaced = false;
    for (const auto& [name, value] : spec.environment)
      if (text.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    if (!replaced) entries.push_back(std::move(text));
  }
  for (const auto& [name, value] : spec.environment) entries.push_back(name + "=" + value);
  return entries;
}

// Runs with SIGTTOU ignored, so that a process outside the terminal's
// foreground group may hand the terminal on.
template <typename Action>
void WithoutTtou(Action action) {
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old);
  action();
  sigaction(SIGTTOU, &old, nullptr);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const ChildSpec::Io io, const char* slave_name, int stdin_fd,
                            int stdout_fd, const char* directory, char* const* argv,
                            char* const* envp, int report_fd) {
  // The program's own signal handling must not leak into the child.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int signal_number :
       {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGHUP, SIGTERM})
    sigaction(signal_number, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  bool ok = true;
  if (io == ChildSpec::Io::kPty) {
    ok = setsid() >= 0;
    const int slave = ok ? open(slave_name, O_RDWR) : -1;
    ok = slave >= 0;
    if (ok) {
      ioctl(slave, TIOCSCTTY, 0);
      ok = dup2(slave, 0) >= 0 && dup2(slave, 1) >= 0 && dup2(slave, 2) >= 0;
      if (slave > 2) close(slave);
    }
  } else if (io == ChildSpec::Io::kTerminal) {
    setpgid(0, 0);
    // SIGTTOU is still ignored here, as the parent set it before the fork.
    tcsetpgrp(STDIN_FILENO, getpid());
    sigaction(SIGTTOU, &standard, nullptr);
  } else {
    setpgid(0, 0);
    ok = dup2(stdin_fd, 0) >= 0 && dup2(stdout_fd, 1) >= 0 && dup2(stdout_fd, 2) >= 0;
  }
  if (ok && chdir(directory) == 0) execvpe(argv[0], argv, envp);
  int err = ok ? errno : EIO;
  ssize_t ignored = write(report_fd, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (running()) Terminate();
  CloseFd(output_fd_);
  if (input_fd_ != output_fd_) CloseFd(input_fd_);
  input_fd_ = -1;
}

bool ChildProcess::Start(const ChildSpec& spec) {
  if (pid_ > 0 || spec.argv.empty()) return false;
  io_ = spec.io;

  // Everything the child needs is prepared before the fork.
  std::vector<std::string> env_text = ChildEnvironment(spec);
  std::vector<char*> argv;
  for (const std::string& arg : spec.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string directory = spec.directory.empty() ? "." : spec.directory.string();

  int child_in = -1;
  int child_out = -1;
  char slave_name[128] = {};
  if (io_ == Io::kPty) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return false;
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, slave_name, sizeof slave_name) != 0) {
      close(master);
      return false;
    }
    struct winsize size {};
    size.ws_row = kTextScreenRows;
    size.ws_col = kTextColumns;
    ioctl(master, TIOCSWINSZ, &size);
    output_fd_ = input_fd_ = master;
  } else if (io_ == Io::kPipes) {
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return false;
    }
    child_in = in[0];
    input_fd_ = in[1];
    output_fd_ = out[0];
    child_out = out[1];
  } else {
    if (!isatty(STDIN_FILENO)) return false;
    terminal_saved_ = tcgetattr(STDIN_FILENO, &terminal_settings_) == 0;
  }

  // A failed exec is reported through this pipe; a successful one closes it
  // unwritten.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    CloseFd(child_in);
    CloseFd(child_out);
    CloseFd(output_fd_);
    if (input_fd_ >= 0 && io_ == Io::kPipes) CloseFd(input_fd_);
    input_fd_ = -1;
    return false;
  }

  pid_t pid = -1;
  auto do_fork = [&] {
    pid = fork();
    if (pid == 0)
      ExecChild(io_, slave_name, child_in, child_out, directory.c_str(), argv.data(), envp.data(),
                report[1]);
  };
  if (io_ == Io::kTerminal) {
    WithoutTtou([&] {
      do_fork();
      if (pid > 0) {
        // Done on both sides, so that whichever runs first hands it over.
        setpgid(pid, pid);
        tcsetpgrp(STDIN_FILENO, pid);
      }
    });
  } else {
    do_fork();
  }
  close(report[1]);
  CloseFd(child_in);
  CloseFd(child_out);

  int child_errno = 0;
  ssize_t got = -1;
  if (pid > 0) {
    do {
      got = read(report[0], &child_errno, sizeof child_errno);
    } while (got < 0 && errno == EINTR);
  }
  close(report[0]);

  if (pid < 0 || got > 0) {
    if (pid > 0) {
      pid_ = pid;
      Reap(true);
      TakeBackTerminal();
      pid_ = -1;
      status_.reset();
    }
    CloseFd(output_fd_);
    if (io_ == Io::kPipes) CloseFd(input_fd_);
    input_fd_ = -1;
    return false;
  }
  pid_ = pid;
  if (output_fd_ >= 0) SetNonBlocking(output_fd_);
  if (input_fd_ >= 0 && input_fd_ != output_fd_) SetNonBlocking(input_fd_);
  return true;
}

std::string ChildProcess::ReadAvailable() {
  std::string out;
  if (output_fd_ < 0) return out;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(output_fd_, buffer, sizeof buffer);
    if (got > 0) {
      out.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // EAGAIN: nothing more for now. End of file, or EIO from a pty whose
    // other side has closed: nothing more ever, but the descriptor stays
    // until the child is reaped (a pty keeps the child's input).
    break;
  }
  return out;
}

size_t ChildProcess::Write(std::string_view bytes) {
  if (input_fd_ < 0 || !running()) return 0;
  // A child that has closed its input must not end the program with SIGPIPE.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old);
  size_t taken = 0;
  while (taken < bytes.size()) {
    const ssize_t put = write(input_fd_, bytes.data() + taken, bytes.size() - taken);
    if (put > 0) {
      taken += static_cast<size_t>(put);
    } else if (!(put < 0 && errno == EINTR)) {
      break;  // full for now (EAGAIN), or closed
    }
  }
  sigaction(SIGPIPE, &old, nullptr);
  return taken;
}

void ChildProcess::CloseInput() {
  if (io_ == Io::kPipes) {
    CloseFd(input_fd_);
  } else if (io_ == Io::kPty && input_fd_ >= 0 && running()) {
    Write("\x04");
  }
}

void ChildProcess::Reap(bool wait) {
  if (pid_ <= 0 || status_) return;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return;
  if (got < 0) {
    status_ = -1;
  } else if (WIFEXITED(status)) {
    status_ = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    status_ = 128 + WTERMSIG(status);
  } else {
    return;  // stopped or continued: still there
  }
  TakeBackTerminal();
}

void ChildProcess::TakeBackTerminal() {
  if (io_ != Io::kTerminal) return;
  WithoutTtou([&] {
    tcsetpgrp(STDIN_FILENO, getpgrp());
    if (terminal_saved_) tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal_settings_);
  });
}

std::optional<int> ChildProcess::ExitStatus() {
  Reap(false);
  return status_;
}

void ChildProcess::Terminate() {
  if (!running()) return;
  // The child leads its own group (its session for a pty); the signals go
  // to the whole group so that nothing it started is left behind.
  kill(-pid_, SIGHUP);
  kill(-pid_, SIGTERM);
  kill(pid_, SIGHUP);
  kill(pid_, SIGTERM);
  // A stopped job would never see them.
  kill(-pid_, SIGCONT);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kTerminateGraceMs);
  // Watched without reaping: while the child is a zombie its group number
  // cannot pass to anyone else, so the last kill below hits only its own.
  for (;;) {
    siginfo_t info{};
    const int got = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    if (got < 0 || info.si_pid == pid_) break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  Reap(true);
}

}  // namespace kz
