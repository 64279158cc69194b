/*
 * A TCP server on the loopback address that a test drives from its own thread. Loop, on a
 * background thread, accepts connections and appends what arrives to received_, while Send writes
 * from the calling thread. Play starts a second thread that works through its steps with the same
 * public methods. The state they share is guarded by mutex_, and changes are announced through
 * changed_, on which the Wait methods sleep. A new connection replaces the current one and clears
 * what was received.
 */
#include "support/telnet_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace kz::test {

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Ms(int ms) { return std::chrono::milliseconds(ms); }

// A flood gives up after this long, and tries a send the client does not
// take for this long before it looks at what arrived again.
constexpr int kFloodLimitMs = 60000;
constexpr int kFloodSendMs = 200;

}  // namespace

TelnetPeer::TelnetPeer() : TelnetPeer(Options{}) {}

// The thread starts last because Loop uses the listening socket and the wake pipe from its first
// pass.
TelnetPeer::TelnetPeer(Options options) : options_(options) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("socket failed");
  int on = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Set on the listening socket before listen, so that accepted connections inherit the size from
  // the start.
  if (options_.receive_buffer > 0)
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_RCVBUF, &options_.receive_buffer,
                 sizeof options_.receive_buffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // a free port
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 4) != 0)
    throw std::runtime_error("bind/listen failed");
  socklen_t length = sizeof address;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  // The system chose the port during bind, so it has to be read back from the socket.
  port_ = ntohs(address.sin_port);
  // Both ends are non-blocking: Loop drains the pipe until a read finds nothing, and Wake must not
  // hang on a full pipe.
  if (::pipe2(wake_pipe_, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  thread_ = std::thread([this] { Loop(); });
}

// Both threads are joined before any descriptor is closed, since either may still be using one.
// The flag is set under the lock so that a waiting script step cannot miss the notification.
TelnetPeer::~TelnetPeer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  Wake();
  if (script_.joinable()) script_.join();
  thread_.join();
  if (client_fd_ >= 0) ::close(client_fd_);
  for (int fd : old_fds_) ::close(fd);
  ::close(listen_fd_);
  ::close(wake_pipe_[0]);
  ::close(wake_pipe_[1]);
}

// The byte only makes poll return. If the pipe is full the write fails, but the bytes already in
// it wake Loop just as well.
void TelnetPeer::Wake() {
  char byte = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_pipe_[1], &byte, 1);
}

// Each pass copies the shared state under the lock, then polls and reads without it, so that other
// threads can send or inspect meanwhile.
void TelnetPeer::Loop() {
  char block[16384];
  while (true) {
    int client = -1;
    bool poll_client = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      client = client_fd_;
      // A connection at its end stays readable, so polling it further would make the loop spin.
      poll_client = client >= 0 && !client_gone_ && reading_;
    }
    pollfd fds[3] = {{listen_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}, {client, POLLIN, 0}};
    int ready = ::poll(fds, poll_client ? 3 : 2, 100);
    if (ready <= 0) continue;
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (::read(wake_pipe_[0], drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents & POLLIN) {
      int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd >= 0) {
        std::lock_guard lock(mutex_);
        // The replaced connection stays open until the destructor. Its number cannot be reused
        // while a Send still holds a copy of it.
        if (client_fd_ >= 0) old_fds_.push_back(client_fd_);
        client_fd_ = fd;
        client_gone_ = false;
        received_.clear();
        ++clients_;
        changed_.notify_all();
      }
      // The copied client may be out of date now, so the next pass takes a fresh one.
      continue;
    }
    if (poll_client && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t n = ::read(client, block, sizeof block);
      std::lock_guard lock(mutex_);
      // The client may have been replaced or hung up on during the read; its bytes are then
      // dropped. Comparing numbers is enough because old descriptors stay open.
      if (client != client_fd_) continue;
      if (n > 0) {
        received_.append(block, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        client_gone_ = true;
      }
      changed_.notify_all();
    }
  }
}

bool TelnetPeer::WaitForClient(int timeout_ms) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, Ms(timeout_ms), [&] { return client_fd_ >= 0; });
}

int TelnetPeer::clients() const {
  std::lock_guard lock(mutex_);
  return clients_;
}

// Sends without holding the lock, so Loop can go on receiving. The socket may take only part of
// the bytes at a time, and a false result can mean that some of them went out. The deadline is
// checked only when a send takes nothing.
bool TelnetPeer::Send(std::string_view bytes, int timeout_ms) {
  int fd;
  {
    std::lock_guard lock(mutex_);
    fd = client_fd_;
  }
  if (fd < 0) return false;
  const auto deadline = Clock::now() + Ms(timeout_ms);
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test program.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (Clock::now() >= deadline) return false;
    pollfd pfd{fd, POLLOUT, 0};
    ::poll(&pfd, 1, 50);
  }
  return true;
}

std::string TelnetPeer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

// Emptying the buffer also restarts the positions in it, which matters to a script searching from
// its last match.
std::string TelnetPeer::TakeReceived() {
  std::lock_guard lock(mutex_);
  std::string out;
  out.swap(received_);
  return out;
}

// Searches the whole buffer after each arrival, so a text split over several reads is found too.
bool TelnetPeer::WaitForReceived(std::string_view text, int timeout_ms) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, Ms(timeout_ms),
                           [&] { return received_.find(text) != std::string::npos; });
}

bool TelnetPeer::WaitForReceivedSize(size_t size, int timeout_ms) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, Ms(timeout_ms), [&] { return received_.size() >= size; });
}

// Shutdown ends the connection for the client while the descriptor stays reserved. With client_fd_
// at -1, WaitForClient waits for a new connection.
void TelnetPeer::CloseClient() {
  std::lock_guard lock(mutex_);
  if (client_fd_ < 0) return;
  ::shutdown(client_fd_, SHUT_RDWR);
  old_fds_.push_back(client_fd_);
  client_fd_ = -1;
  client_gone_ = false;
  changed_.notify_all();
}

// Only a read in Loop notices the hang-up, so reading must be switched on for this to succeed.
bool TelnetPeer::WaitForClientGone(int timeout_ms) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, Ms(timeout_ms), [&] { return client_gone_; });
}

void TelnetPeer::SetReading(bool reading) {
  {
    std::lock_guard lock(mutex_);
    reading_ = reading;
  }
  // Loop may be inside poll with the old set of descriptors; this makes it choose again at once.
  Wake();
}

// Waits for an earlier script to finish first, since there is one thread and one result for both.
void TelnetPeer::Play(std::vector<Step> steps) {
  if (script_.joinable()) script_.join();
  {
    std::lock_guard lock(mutex_);
    script_done_ = false;
    script_error_.clear();
  }
  script_ = std::thread([this, steps = std::move(steps)] {
    std::string error;
    if (!WaitForClient(10000)) error = "no client connected";
    size_t matched = 0;  // expectations search after the previous match
    for (size_t i = 0; i < steps.size() && error.empty(); ++i) {
      const Step& step = steps[i];
      switch (step.kind) {
        case Step::Kind::kSend:
          if (!Send(step.bytes)) error = "step " + std::to_string(i) + ": send failed";
          break;
        case Step::Kind::kExpect: {
          std::unique_lock lock(mutex_);
          size_t at = std::string::npos;
          // The search starts at matched: with "ab" expected twice and "abab" received, the
          // matches are at 0 and 2, and matched ends at 4. A new client or TakeReceived can leave
          // the buffer shorter than matched. Stopping ends the wait with no match, which counts as
          // an error.
          changed_.wait_for(lock, Ms(10000), [&] {
            if (stopping_) return true;
            at = matched <= received_.size() ? received_.find(step.bytes, matched)
                                             : std::string::npos;
            return at != std::string::npos;
          });
          if (at == std::string::npos)
            error = "step " + std::to_string(i) + ": did not receive the expected bytes";
          else
            matched = at + step.bytes.size();
          break;
        }
        case Step::Kind::kClose:
          CloseClient();
          break;
        case Step::Kind::kFlood: {
          const auto deadline = Clock::now() + Ms(kFloodLimitMs);
          size_t sent = 0;
          for (;;) {
            {
              std::unique_lock lock(mutex_);
              // Runs with the lock held. On a match it also moves matched forward, so that later
              // steps search behind the flood's end text.
              const auto ended = [&] {
                if (stopping_) return true;
                if (step.until.empty()) return client_gone_ || client_fd_ < 0;
                const size_t at = matched <= received_.size() ? received_.find(step.until, matched)
                                                              : std::string::npos;
                if (at == std::string::npos) return false;
                matched = at + step.until.size();
                return true;
              };
              // Everything is sent: only the end is waited for.
              if (sent >= step.most ? changed_.wait_until(lock, deadline, ended) : ended()) break;
            }
            if (Clock::now() >= deadline) {
              error = "step " + std::to_string(i) + ": the flood did not end within " +
                      std::to_string(kFloodLimitMs / 1000) + " seconds";
              break;
            }
            // A send the client does not take in time is tried again until
            // the deadline.
            if (Send(step.bytes, kFloodSendMs)) sent += step.bytes.size();
          }
          break;
        }
      }
    }
    // The error is stored together with the done flag, so a waiter that sees the flag also sees
    // the final result.
    std::lock_guard lock(mutex_);
    script_error_ = error;
    script_done_ = true;
    changed_.notify_all();
  });
}

// Needs a Play before it, and succeeds once for each, because the join uses up the thread. After a
// timeout the thread stays joinable for a later call, Play or the destructor.
std::string TelnetPeer::WaitForScript(int timeout_ms) {
  {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, Ms(timeout_ms), [&] { return script_done_; }))
      return "script did not finish";
  }
  script_.join();
  std::lock_guard lock(mutex_);
  return script_error_;
}

}  // namespace kz::test
