#pragma once
// Builds the line device for a port from the line settings: port 0 is no
// port, COM1 to COM4 are the built-in modem unless a setting maps them to a
// serial device.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/serial.h"

namespace kz {

inline constexpr char kBuiltInModem[] = "modem";

struct LinePortConfig {
  // kBuiltInModem, or the path of a serial device such as /dev/ttyS0.
  std::string device = kBuiltInModem;
  bool raw = false;  // the modem speaks raw TCP instead of telnet
};

struct LineConfig {
  std::array<LinePortConfig, 4> ports;  // COM1 .. COM4
  // Phonebook of the modem: lower-case name -> "host", "host:port" or
  // "host port".
  std::map<std::string, std::string> phonebook;
  bool telnet_binary = true;       // ask for telnet binary mode
  bool telnet_enter_crlf = false;  // Enter outside binary mode: CR LF, not CR NUL
  int32_t connect_baud = 0;        // the rate in CONNECT; 0 = the configured BaudRate
  int send_timeout_ms = 5000;      // a send gives up on a peer that takes nothing
  // Dialed by the modem before Open returns (--dial); ignored by other devices.
  std::string dial;
};

// now_ms: the monotonic clock the modem times its escape guard with (the
// machine's clock); empty means the system's steady clock.
std::unique_ptr<SerialLine> MakeSerialLine(int port, const LineConfig& config,
                                           std::function<int64_t()> now_ms = {});

}  // namespace kz
