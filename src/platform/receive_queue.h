#pragma once
// The receive buffer every line device shares: the device's own threads push
// what arrives, the program thread takes it byte by byte whenever it gets
// round to it. Nothing is dropped; a producer that should not outrun the
// program waits for room instead.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>

namespace kz {

class ReceiveQueue {
 public:
  // Called after every push, outside the queue's lock.
  void SetWakeHandler(std::function<void()> wake);

  void Push(std::string_view bytes);
  // The oldest byte; false when empty.
  bool Pop(uint8_t& byte);
  // Up to max of the oldest bytes into buffer, under one lock; returns how
  // many (0 when empty).
  size_t PopSome(uint8_t* buffer, size_t max);
  size_t size() const;
  void Clear();

  // Counters since construction: bytes pushed and bytes popped.
  uint64_t pushed() const;
  uint64_t popped() const;

  // Waits until fewer than `limit` bytes are buffered or timeout_ms pass;
  // true when there is room.
  bool WaitForRoom(size_t limit, int timeout_ms);

 private:
  mutable std::mutex mutex_;
  std::condition_variable drained_;
  std::deque<uint8_t> bytes_;
  uint64_t pushed_ = 0;
  uint64_t popped_ = 0;
  std::function<void()> wake_;
};

}  // namespace kz
