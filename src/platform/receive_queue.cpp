#include "platform/receive_queue.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace kz {

void ReceiveQueue::SetWakeHandler(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

void ReceiveQueue::Push(std::string_view bytes) {
  if (bytes.empty()) return;
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    pushed_ += bytes.size();
    wake = wake_;
  }
  if (wake) wake();
}

bool ReceiveQueue::Pop(uint8_t& byte) {
  std::lock_guard lock(mutex_);
  if (bytes_.empty()) return false;
  byte = bytes_.front();
  bytes_.pop_front();
  ++popped_;
  // Producers only wait when far behind; waking them on every byte would
  // cost more than it saves, so wake them when a block has been taken.
  if ((popped_ & 4095) == 0 || bytes_.empty()) drained_.notify_all();
  return true;
}

size_t ReceiveQueue::PopSome(uint8_t* buffer, size_t max) {
  std::lock_guard lock(mutex_);
  const size_t count = std::min(max, bytes_.size());
  std::copy_n(bytes_.begin(), count, buffer);
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(count));
  popped_ += count;
  // A burst is a block taken: a producer waiting for room may go on.
  if (count > 0) drained_.notify_all();
  return count;
}

size_t ReceiveQueue::size() const {
  std::lock_guard lock(mutex_);
  return bytes_.size();
}

void ReceiveQueue::Clear() {
  std::lock_guard lock(mutex_);
  popped_ += bytes_.size();
  bytes_.clear();
  drained_.notify_all();
}

uint64_t ReceiveQueue::pushed() const {
  std::lock_guard lock(mutex_);
  return pushed_;
}

uint64_t ReceiveQueue::popped() const {
  std::lock_guard lock(mutex_);
  return popped_;
}

bool ReceiveQueue::WaitForRoom(size_t limit, int timeout_ms) {
  std::unique_lock lock(mutex_);
  return drained_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                           [&] { return bytes_.size() < limit; });
}

}  // namespace kz
