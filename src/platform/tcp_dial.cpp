/*
 * Resolves a host name and makes a TCP connection to it, within a time limit and with a flag that
 * can call it off. DialTcp gets its address list from the caller's lookup, or from LookUpHost when
 * none is given, and tries the addresses in order until one connects. All attempts share one
 * deadline, set before the lookup, so time spent resolving shortens the time left for connecting.
 */
#include "platform/tcp_dial.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace kz {

namespace {

// The longest single wait in poll, and so roughly how late a set abort flag is noticed while
// connecting.
constexpr int kAbortCheckMs = 50;

// Steady time, so that setting the system clock neither stretches nor cuts a deadline.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::vector<HostAddress> LookUpHost(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  std::vector<HostAddress> addresses;
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return addresses;
  for (addrinfo* entry = found; entry; entry = entry->ai_next) {
    // A longer address would overrun the fixed storage in the memcpy below.
    if (entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
    HostAddress address;
    address.family = entry->ai_family;
    address.socktype = entry->ai_socktype;
    address.protocol = entry->ai_protocol;
    std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
    address.length = entry->ai_addrlen;
    addresses.push_back(address);
  }
  ::freeaddrinfo(found);
  return addresses;
}

DialResult DialTcp(const std::string& host, int port, int timeout_ms,
                   const std::atomic<bool>& abort, const HostLookup& lookup) {
  DialResult result;
  const int64_t deadline = NowMs() + timeout_ms;

  const std::vector<HostAddress> addresses = lookup ? lookup(host, port) : LookUpHost(host, port);
  if (addresses.empty()) {
    // The flag may have been set during the lookup; an abort then outranks the empty list.
    result.outcome = abort ? DialOutcome::kAborted : DialOutcome::kUnknownHost;
    return result;
  }

  bool refused = false;
  bool timed_out = false;
  for (const HostAddress& address : addresses) {
    if (abort) {
      result.outcome = DialOutcome::kAborted;
      break;
    }
    if (NowMs() >= deadline) {
      timed_out = true;
      break;
    }
    int fd =
        ::socket(address.family, address.socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.protocol);
    // No socket for this address's family, say; the next address may still work.
    if (fd < 0) continue;
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length);
    bool connected = rc == 0;
    if (!connected && errno == ECONNREFUSED) refused = true;
    if (!connected && errno == EINPROGRESS) {
      while (!abort) {
        int64_t left = deadline - NowMs();
        if (left <= 0) {
          timed_out = true;
          break;
        }
        pollfd pfd{fd, POLLOUT, 0};
        // With 120 ms left the waits are 50, 50 and 20 ms, the flag and the deadline being tested
        // before each.
        int ready = ::poll(&pfd, 1, static_cast<int>(std::min<int64_t>(left, kAbortCheckMs)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        int error = 0;
        socklen_t length = sizeof error;
        // Writable only means the attempt has ended; SO_ERROR tells whether it succeeded.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
          connected = true;
        if (error == ECONNREFUSED) refused = true;
        break;
      }
    }
    if (connected) {
      // Keys are sent one at a time; waiting to gather them only adds delay.
      int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      result.outcome = DialOutcome::kConnected;
      // The socket is handed over open and still non-blocking.
      result.fd = fd;
      break;
    }
    ::close(fd);
    // Needed for the last address, after which the test at the loop's top does not run again.
    if (abort) result.outcome = DialOutcome::kAborted;
  }
  // A board that turned the call away at every address tried, with time
  // left, refused it; one that let the time run out did not answer.
  if (result.outcome == DialOutcome::kNoAnswer && refused && !timed_out)
    result.outcome = DialOutcome::kRefused;
  return result;
}

}  // namespace kz
