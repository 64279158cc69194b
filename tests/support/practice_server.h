#pragma once
// The practice universe for tests: the kzpractice executable started on a
// free loopback port and stopped again, and a minimal telnet client that
// talks to it (or to the in-process server) and waits on what it receives.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace kz::test {

// Text with the ANSI control sequences removed (what the game "says").
std::string StripAnsi(std::string_view text);

// kzpractice as a child process. The constructor starts it with
// "--port 0" and the given arguments and reads the port it announces; the
// destructor (or Stop) ends it and waits for it, so nothing is left running.
class PracticeServerProcess {
 public:
  explicit PracticeServerProcess(const std::vector<std::string>& arguments = {});
  ~PracticeServerProcess();
  PracticeServerProcess(const PracticeServerProcess&) = delete;
  PracticeServerProcess& operator=(const PracticeServerProcess&) = delete;

  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  const std::string& error() const { return error_; }
  // Ends the process (SIGTERM, then SIGKILL if it does not go) and reaps it.
  // Returns the exit status, or -1 when it had to be killed.
  int Stop();

 private:
  pid_t pid_ = -1;
  int stdin_fd_ = -1;  // the write end of the child's standard input
  int port_ = 0;
  std::string error_;
};

// A telnet client reduced to what a test needs: it answers nothing, drops
// the server's option negotiation from the text (keeping it aside), and waits
// with a time bound for the text to reach a given ending.
class TelnetTestClient {
 public:
  TelnetTestClient() = default;
  ~TelnetTestClient();
  TelnetTestClient(const TelnetTestClient&) = delete;
  TelnetTestClient& operator=(const TelnetTestClient&) = delete;

  bool Connect(int port);
  void Send(std::string_view bytes);
  // Waits until the text received since the last Take (ANSI removed) ends
  // with `ending`. False when the time runs out or the server hangs up.
  bool WaitFor(std::string_view ending, int timeout_ms = 30000);
  // Sends, then waits for the ending.
  bool Exchange(std::string_view bytes, std::string_view ending, int timeout_ms = 30000);
  // The text received since the last Take (ANSI removed), and forgets it.
  std::string Take();
  // The raw bytes since the last Take, telnet commands removed, ANSI kept.
  const std::string& raw() const { return raw_; }
  // The telnet commands the server sent (IAC sequences), in order.
  const std::string& negotiation() const { return negotiation_; }
  // Waits until the server closes the connection.
  bool WaitClosed(int timeout_ms = 30000);
  void Close();

 private:
  // Reads what is there within `timeout_ms`; false on hang-up.
  bool ReadSome(int timeout_ms);

  int fd_ = -1;
  bool closed_ = false;
  std::string raw_;
  std::string negotiation_;
  std::string pending_iac_;
};

}  // namespace kz::test
