#pragma once
// A real serial port through the operating system's terminal device
// (termios): 8 data bits, no parity, one stop bit at the configured speed.
// Handshaking 1 is XON/XOFF, done here so that the two bytes never reach the
// program and a send waits while the other end said XOFF; 2 is CTS/RTS, done
// by the driver; 3 is both. The carrier comes from the DCD line.

#include <memory>
#include <string>

#include "platform/receive_queue.h"
#include "platform/serial.h"

namespace kz {

class FdLink;

inline constexpr char kXon = 0x11;
inline constexpr char kXoff = 0x13;

class SerialDevice : public SerialLine {
 public:
  // send_timeout_ms: how long a send waits for a device that holds the line
  // before its bytes are dropped.
  // receive_limit: unread bytes at which the device is told to pause.
  explicit SerialDevice(std::string path, int send_timeout_ms = 5000,
                        size_t receive_limit = 32u << 20);
  ~SerialDevice() override;
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  void Open(const SerialSettings& settings) override;
  bool CarrierLost() override;
  int BytesWaiting() override;
  uint8_t ReadByte() override;
  size_t ReadBurst(uint8_t* buffer, size_t max) override;
  void Send(std::string_view bytes) override;
  void Close() override;
  void SetWakeHandler(std::function<void()> wake) override;
  uint64_t ReceivedCount() const override { return queue_.pushed(); }
  std::string OpenError() const override { return error_; }

  bool is_open() const { return link_ != nullptr; }
  // The error text when Open could not open or set up the device.
  const std::string& error() const { return error_; }
  // True while an XOFF from the device holds our sending.
  bool transmit_held() const;

 private:
  void OnData(std::string_view bytes);

  std::string path_;
  int send_timeout_ms_;
  size_t receive_limit_;
  bool xon_xoff_ = false;
  std::string error_;
  ReceiveQueue queue_;
  std::unique_ptr<FdLink> link_;
};

// The termios speed constant for a baud rate (the nearest standard rate not
// above it; 300 at the least).
unsigned BaudToSpeed(int32_t baud);

}  // namespace kz
