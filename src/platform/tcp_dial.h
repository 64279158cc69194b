#pragma once
// Opening a TCP connection for the built-in modem: name lookup and a
// non-blocking connect that gives up at a deadline or when told to.

#include <atomic>
#include <string>

namespace kz {

enum class DialOutcome { kConnected, kUnknownHost, kNoAnswer, kAborted };

struct DialResult {
  DialOutcome outcome = DialOutcome::kNoAnswer;
  int fd = -1;  // non-blocking, when connected
};

// Tries every address of host in turn until timeout_ms have passed. `abort`
// is checked several times a second (not during the name lookup itself,
// which the system bounds).
DialResult DialTcp(const std::string& host, int port, int timeout_ms,
                   const std::atomic<bool>& abort);

}  // namespace kz
