#pragma once
// The line to the game: the six operations the program uses, behind one
// interface. Devices: no port, a real serial device, the built-in modem, and
// an in-process line for tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kz {

struct SerialSettings {
  int port = 0;  // 0 = no port, 1-4 = COM1-COM4
  int irq = 4;
  int data_bits = 8;
  char parity = 'N';
  int32_t baud_rate = 2400;
  int handshaking = 0;  // 0 none, 1 XON/XOFF, 2 CTS/RTS, 3 both
};

class SerialLine {
 public:
  virtual ~SerialLine() = default;
  virtual void Open(const SerialSettings& settings) = 0;
  // True while the carrier is absent; false when present or no port is open.
  virtual bool CarrierLost() = 0;
  virtual int BytesWaiting() = 0;
  // The oldest received byte; only called after BytesWaiting said non-zero.
  virtual uint8_t ReadByte() = 0;
  // Up to max of the bytes waiting now, oldest first, into buffer, taken at
  // once (the devices take them under one lock); returns how many, 0 when
  // none wait. A line without a burst read of its own asks BytesWaiting
  // once and reads that many byte by byte.
  virtual size_t ReadBurst(uint8_t* buffer, size_t max) {
    const int waiting = BytesWaiting();
    const size_t count = waiting > 0 ? std::min(max, static_cast<size_t>(waiting)) : 0;
    for (size_t i = 0; i < count; ++i) buffer[i] = ReadByte();
    return count;
  }
  virtual void Send(std::string_view bytes) = 0;
  virtual void Close() = 0;

  // True when the device itself takes keys while no carrier is present (the
  // built-in modem's command mode); the key dispatcher then sends ordinary
  // keys without a carrier.
  virtual bool AcceptsCommandsOffline() const { return false; }
  // Called from the line's own threads whenever bytes arrive, so that an
  // idle main loop wakes up (Host::Wake). Set before Open; must be
  // thread-safe.
  virtual void SetWakeHandler(std::function<void()> /*wake*/) {}
  // Bytes received so far, counted as they arrive (thread-safe). The
  // program thread compares it between calls to notice line activity.
  virtual uint64_t ReceivedCount() const { return 0; }
  // Why the last Open could not open the device ("" when it did, or when
  // there is nothing to open). A device that could not be opened has no
  // carrier.
  virtual std::string OpenError() const { return {}; }
  // True while a call is being made (the built-in modem dials in the
  // background; any byte sent meanwhile abandons the call).
  virtual bool Dialing() const { return false; }
  // The host of the call being made or up ("" without one), for the
  // window title.
  virtual std::string CallHost() const { return {}; }
  // Why the last call failed, once, beside the result code the modem gave
  // ("" when there is nothing new to tell).
  virtual std::string TakeDialFailure() { return {}; }
};

// Port 0: nothing is opened, nothing arrives, sends are dropped, the carrier
// counts as present.
class NoPortLine : public SerialLine {
 public:
  void Open(const SerialSettings&) override {}
  bool CarrierLost() override { return false; }
  int BytesWaiting() override { return 0; }
  uint8_t ReadByte() override { return 0; }
  size_t ReadBurst(uint8_t*, size_t) override { return 0; }
  void Send(std::string_view) override {}
  void Close() override {}
};

}  // namespace kz
