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

namespace kz {

namespace {

constexpr int kAbortCheckMs = 50;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

DialResult DialTcp(const std::string& host, int port, int timeout_ms,
                   const std::atomic<bool>& abort) {
  DialResult result;
  const int64_t deadline = NowMs() + timeout_ms;

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* addresses = nullptr;
  std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses) != 0 || !addresses) {
    result.outcome = abort ? DialOutcome::kAborted : DialOutcome::kUnknownHost;
    return result;
  }

  for (addrinfo* address = addresses; address; address = address->ai_next) {
    if (abort) {
      result.outcome = DialOutcome::kAborted;
      break;
    }
    if (NowMs() >= deadline) break;
    int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      address->ai_protocol);
    if (fd < 0) continue;
    int rc = ::connect(fd, address->ai_addr, address->ai_addrlen);
    bool connected = rc == 0;
    if (!connected && errno == EINPROGRESS) {
      while (!abort) {
        int64_t left = deadline - NowMs();
        if (left <= 0) break;
        pollfd pfd{fd, POLLOUT, 0};
        int ready = ::poll(&pfd, 1, static_cast<int>(std::min<int64_t>(left, kAbortCheckMs)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
          connected = true;
        break;
      }
    }
    if (connected) {
      // Keys are sent one at a time; waiting to gather them only adds delay.
      int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      result.outcome = DialOutcome::kConnected;
      result.fd = fd;
      break;
    }
    ::close(fd);
    if (abort) result.outcome = DialOutcome::kAborted;
  }
  ::freeaddrinfo(addresses);
  return result;
}

}  // namespace kz
