#pragma once
// The other end of the line for tests: a small TCP server on 127.0.0.1 on a
// free port that the built-in modem dials. It speaks bytes as given (telnet
// commands included, so tests can script negotiation exactly), records what
// arrives, and can play a script of what it sends and what it expects.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kz::test {

class TelnetPeer {
 public:
  struct Options {
    // Receive buffer of accepted connections in bytes (0 = the system's):
    // small values make a peer that stops reading fill up quickly.
    int receive_buffer = 0;
  };

  struct Step {
    enum class Kind { kSend, kExpect, kClose, kFlood } kind;
    std::string bytes;
    std::string until;  // kFlood: the text that ends the flood
    size_t most = 0;    // kFlood: the most bytes sent
  };
  static Step Sends(std::string bytes) { return {Step::Kind::kSend, std::move(bytes), {}, 0}; }
  // Waits until the bytes have arrived after what the previous expectation
  // matched.
  static Step Expects(std::string bytes) { return {Step::Kind::kExpect, std::move(bytes), {}, 0}; }
  static Step Closes() { return {Step::Kind::kClose, {}, {}, 0}; }
  // Sends the bytes again and again, without a pause, until `until` has
  // arrived after what the previous expectation matched (it counts as that
  // expectation), or, with an empty `until`, until the client hangs up. At
  // most `most` bytes are sent (so that a test knows how much the client
  // has to get through); the step then waits for its end without sending.
  // The flood fails when it has not ended within a minute.
  static Step Floods(std::string bytes, std::string until, size_t most = size_t{1} << 20) {
    return {Step::Kind::kFlood, std::move(bytes), std::move(until), most};
  }

  TelnetPeer();
  explicit TelnetPeer(Options options);
  ~TelnetPeer();
  TelnetPeer(const TelnetPeer&) = delete;
  TelnetPeer& operator=(const TelnetPeer&) = delete;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Waits until a connection has been accepted (and not yet replaced).
  bool WaitForClient(int timeout_ms = 30000);
  // Connections accepted so far.
  int clients() const;

  // Sends raw bytes to the current client; false when there is none or it
  // does not take them within timeout_ms.
  bool Send(std::string_view bytes, int timeout_ms = 30000);
  // Raw bytes received from the current client.
  std::string Received() const;
  std::string TakeReceived();
  // Waits until the received bytes contain `text`.
  bool WaitForReceived(std::string_view text, int timeout_ms = 30000);
  bool WaitForReceivedSize(size_t size, int timeout_ms = 30000);

  // Hangs up on the current client.
  void CloseClient();
  // Waits until the current client has closed its end.
  bool WaitForClientGone(int timeout_ms = 30000);
  // A peer that stops reading: what the client sends piles up in the
  // network buffers.
  void SetReading(bool reading);

  // Plays the steps on a thread of its own, beginning when a client is
  // connected.
  void Play(std::vector<Step> steps);
  // Waits for the script to end: empty when every step passed, otherwise
  // what went wrong.
  std::string WaitForScript(int timeout_ms = 30000);

 private:
  void Loop();
  void Wake();

  Options options_;
  int listen_fd_ = -1;
  int port_ = 0;
  int wake_pipe_[2] = {-1, -1};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int client_fd_ = -1;
  bool client_gone_ = false;
  int clients_ = 0;
  bool reading_ = true;
  bool stopping_ = false;
  std::string received_;
  std::vector<int> old_fds_;
  std::thread thread_;

  std::thread script_;
  bool script_done_ = false;
  std::string script_error_;
};

}  // namespace kz::test
