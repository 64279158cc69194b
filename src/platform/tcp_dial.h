#pragma once
// Opening a TCP connection for the built-in modem: name lookup and a
// non-blocking connect that gives up at a deadline or when told to.

#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace kz {

// kRefused: every address turned the call away (nothing listens there);
// kNoAnswer: no address answered before the deadline.
enum class DialOutcome { kConnected, kUnknownHost, kNoAnswer, kAborted, kRefused };

struct DialResult {
  DialOutcome outcome = DialOutcome::kNoAnswer;
  int fd = -1;  // non-blocking, when connected
};

// One address a host name stands for, as connect() takes it.
struct HostAddress {
  int family = 0;
  int socktype = 0;
  int protocol = 0;
  sockaddr_storage address{};
  socklen_t length = 0;
};

// The name lookup: every address of host for the port, none when the host
// is unknown. It may block as long as the resolver does.
using HostLookup = std::function<std::vector<HostAddress>(const std::string& host, int port)>;

// The system's resolver (getaddrinfo).
std::vector<HostAddress> LookUpHost(const std::string& host, int port);

// Looks the host up and tries every address in turn until timeout_ms have
// passed. `abort` is checked several times a second (not during the name
// lookup itself, which only the resolver bounds; a caller that must not
// wait for it leaves the dial to a thread of its own).
DialResult DialTcp(const std::string& host, int port, int timeout_ms,
                   const std::atomic<bool>& abort, const HostLookup& lookup = LookUpHost);

}  // namespace kz
