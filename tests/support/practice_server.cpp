/*
 * Runs the kzpractice server as a child process and talks to it over a loopback telnet socket. The
 * process constructor spawns the child and reads its port from a pipe, and Stop ends and reaps it.
 * The client's ReadSome splits incoming bytes into text in raw_ and commands in negotiation_;
 * WaitFor and WaitClosed call it until their deadline, and Take hands over the text.
 */
#include "support/practice_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace kz::test {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as no limit; less than a millisecond left
// counts as 0, time up.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits up to `timeout_ms` for the child to end; its status or -2.
int WaitExit(pid_t pid, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    // A signal death maps to 128 plus its number, so an unhandled SIGTERM gives 143.
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) return -1;
    if (MillisecondsLeft(deadline) == 0) return -2;
    // Bounded wait for the child's exit; there is no descriptor to poll.
    ::poll(nullptr, 0, 10);
  }
}

}  // namespace

// Drops everything from ESC through the next letter, so ESC[1;33mHi becomes Hi. A sequence cut off
// at the end is dropped as well.
std::string StripAnsi(std::string_view text) {
  std::string result;
  bool escape = false;
  for (const char c : text) {
    if (escape) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) escape = false;
      continue;
    }
    if (c == '\x1b') {
      escape = true;
      continue;
    }
    result += c;
  }
  return result;
}

PracticeServerProcess::PracticeServerProcess(const std::vector<std::string>& arguments) {
  const std::string program = std::string(KZ_BINARY_DIR) + "/kzpractice";
  std::vector<std::string> words = {program, "--port", "0", "--exit-on-stdin-eof"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into words, which must not change before the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // Its standard output announces the port; its standard input stays open
  // while this process lives, so the server also ends if a test dies.
  int pipe_fds[2];
  int stdin_fds[2];
  // Close-on-exec leaves the child only the two dup2 copies. If it inherited the write end of its
  // own standard input, it would never see end of file.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return;
  }
  if (::pipe2(stdin_fds, O_CLOEXEC) != 0) {
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    error_ = "pipe failed";
    return;
  }
  stdin_fd_ = stdin_fds[1];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, stdin_fds[0], STDIN_FILENO);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  ::close(stdin_fds[0]);
  // posix_spawn returns the error number itself. pid_ stays -1 here, so Stop only closes
  // stdin_fd_.
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    error_ = "cannot start " + program + ": " + std::strerror(spawned);
    return;
  }
  pid_ = pid;

  // The first line announces the port: "kzpractice: listening on 127.0.0.1:PORT ...".
  std::string line;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // The line can arrive in pieces; end of file, a poll failure or 10 seconds also end the loop.
  while (line.find('\n') == std::string::npos && MillisecondsLeft(deadline) > 0) {
    pollfd readable{pipe_fds[0], POLLIN, 0};
    if (::poll(&readable, 1, MillisecondsLeft(deadline)) <= 0) break;
    char buffer[256];
    const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_fds[0]);
  const auto at = line.find("127.0.0.1:");
  // The searched text is 10 characters long, and atoi stops at the first character that is not a
  // digit.
  if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 10);
  if (port_ <= 0) {
    error_ = "kzpractice did not announce its port: " + line;
    Stop();
  }
}

PracticeServerProcess::~PracticeServerProcess() { Stop(); }

// Both members are reset, so a second call, such as the destructor's, does nothing and returns 0.
int PracticeServerProcess::Stop() {
  if (stdin_fd_ >= 0) {
    ::close(stdin_fd_);
    stdin_fd_ = -1;
  }
  if (pid_ <= 0) return 0;
  ::kill(pid_, SIGTERM);
  int status = WaitExit(pid_, 5000);
  if (status == -2) {
    ::kill(pid_, SIGKILL);
    WaitExit(pid_, 5000);
    status = -1;
  }
  pid_ = -1;
  return status;
}

TelnetTestClient::~TelnetTestClient() { Close(); }

bool TelnetTestClient::Connect(int port) {
  Close();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    Close();
    return false;
  }
  closed_ = false;
  return true;
}

void TelnetTestClient::Send(std::string_view bytes) {
  // send may take only part of the bytes. MSG_NOSIGNAL turns a hang-up into an error return
  // instead of a SIGPIPE that would end the test.
  while (fd_ >= 0 && !bytes.empty()) {
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

bool TelnetTestClient::ReadSome(int timeout_ms) {
  if (fd_ < 0 || closed_) return false;
  pollfd readable{fd_, POLLIN, 0};
  // Silence is not a hang-up, so it returns true and the callers check their own deadline.
  if (::poll(&readable, 1, timeout_ms) <= 0) return true;
  char buffer[8192];
  const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
  if (got <= 0) {
    closed_ = true;
    return false;
  }
  for (ssize_t i = 0; i < got; ++i) {
    const char c = buffer[i];
    const auto byte = static_cast<unsigned char>(c);
    // pending_iac_ outlives the call, so a command split between two reads, such as 255 253 then
    // 1, is still put together.
    if (pending_iac_.empty()) {
      if (byte == 255)
        pending_iac_ += c;
      else
        raw_ += c;
      continue;
    }
    pending_iac_ += c;
    const auto command = static_cast<unsigned char>(pending_iac_[1]);
    if (command == 255) {  // an escaped data byte 255
      raw_ += c;
      pending_iac_.clear();
    } else if (command >= 251 && command <= 254) {  // WILL, WONT, DO, DONT + option
      if (pending_iac_.size() == 3) {
        negotiation_ += pending_iac_;
        pending_iac_.clear();
      }
    } else if (command == 250) {  // sub-negotiation up to IAC SE
      if (pending_iac_.size() >= 2 && pending_iac_.substr(pending_iac_.size() - 2) == "\xff\xf0") {
        negotiation_ += pending_iac_;
        pending_iac_.clear();
      }
    } else {
      negotiation_ += pending_iac_;
      pending_iac_.clear();
    }
  }
  return true;
}

bool TelnetTestClient::WaitFor(std::string_view ending, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Stripped afresh from raw_ each time, since an escape sequence may be split between reads.
    // The check comes before reading, so text already received counts even with no time left.
    const std::string text = StripAnsi(raw_);
    if (text.size() >= ending.size() &&
        text.compare(text.size() - ending.size(), ending.size(), ending) == 0) {
      return true;
    }
    if (MillisecondsLeft(deadline) == 0 || !ReadSome(MillisecondsLeft(deadline))) return false;
  }
}

bool TelnetTestClient::Exchange(std::string_view bytes, std::string_view ending, int timeout_ms) {
  Send(bytes);
  return WaitFor(ending, timeout_ms);
}

std::string TelnetTestClient::Take() {
  std::string text = StripAnsi(raw_);
  // negotiation_ and pending_iac_ stay, so a half-received command can still be completed.
  raw_.clear();
  return text;
}

bool TelnetTestClient::WaitClosed(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!closed_ && MillisecondsLeft(deadline) > 0) ReadSome(MillisecondsLeft(deadline));
  return closed_;
}

void TelnetTestClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace kz::test
