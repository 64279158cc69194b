#pragma once
// An in-process line for tests: the test plays the other end. It pushes what
// the line receives (from any thread), reads what the program sent, and sets
// the carrier.

#include <atomic>
#include <mutex>
#include <string>

#include "platform/receive_queue.h"
#include "platform/serial.h"

namespace kz {

class TestLine : public SerialLine {
 public:
  void Open(const SerialSettings& settings) override;
  bool CarrierLost() override { return !carrier_; }
  int BytesWaiting() override;
  uint8_t ReadByte() override;
  size_t ReadBurst(uint8_t* buffer, size_t max) override;
  void Send(std::string_view bytes) override;
  void Close() override;
  bool AcceptsCommandsOffline() const override { return accepts_commands_offline_; }
  void SetWakeHandler(std::function<void()> wake) override;
  uint64_t ReceivedCount() const override { return queue_.pushed(); }

  // The other end. Thread-safe.
  void Receive(std::string_view bytes) { queue_.Push(bytes); }
  void SetCarrier(bool present) { carrier_ = present; }
  // Everything sent so far; TakeSent also forgets it.
  std::string Sent() const;
  std::string TakeSent();

  void set_accepts_commands_offline(bool accepts) { accepts_commands_offline_ = accepts; }
  bool opened() const { return opened_; }
  bool closed() const { return closed_; }
  int open_count() const { return open_count_; }
  const SerialSettings& settings() const { return settings_; }

 private:
  ReceiveQueue queue_;
  mutable std::mutex sent_mutex_;
  std::string sent_;
  std::atomic<bool> carrier_{true};
  bool accepts_commands_offline_ = false;
  bool opened_ = false;
  bool closed_ = false;
  int open_count_ = 0;
  SerialSettings settings_;
};

}  // namespace kz
