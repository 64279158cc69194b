/*
 * Lets a thread sleep until Wake or a timeout; a Wake that comes first is remembered and ends the
 * next wait at once.
 */
#include "platform/host.h"

#include <chrono>

namespace kz {

void HeadlessHost::WaitEvent(int timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (timeout_ms > 0) {
    wake_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return woken_; });
  }
  woken_ = false;
}

void HeadlessHost::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  wake_.notify_one();
}

}  // namespace kz
