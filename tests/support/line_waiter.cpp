/*
 * Collects a serial line's bytes in text_ and lets a test wait for them. The wake handler sets a
 * flag under the mutex; WaitUntil drains the line, tests the condition, then sleeps until the flag
 * is set or a 20 ms slice ends. WaitFor and WaitForSize are conditions passed to it.
 */
#include "support/line_waiter.h"

#include <chrono>

namespace kz::test {

LineWaiter::LineWaiter(SerialLine& line) : line_(line) {
  line_.SetWakeHandler([signal = signal_] {
    std::lock_guard lock(signal->mutex);
    signal->wake = true;
    signal->woken.notify_all();
  });
}

LineWaiter::~LineWaiter() { line_.SetWakeHandler({}); }

size_t LineWaiter::Drain() {
  size_t count = 0;
  while (line_.BytesWaiting()) {
    text_.push_back(static_cast<char>(line_.ReadByte()));
    ++count;
  }
  return count;
}

bool LineWaiter::WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (true) {
    Drain();
    if (condition()) return true;
    std::unique_lock lock(signal_->mutex);
    // Short slices: some conditions (the carrier) change without a byte.
    signal_->woken.wait_for(lock, std::chrono::milliseconds(20), [&] { return signal_->wake; });
    // A wake that came between Drain and the wait stays in the flag and ends the wait at once; it
    // is cleared before the next Drain, so its bytes are still read.
    signal_->wake = false;
    if (std::chrono::steady_clock::now() >= deadline) {
      lock.unlock();
      Drain();
      return condition();
    }
  }
}

bool LineWaiter::WaitFor(std::string_view text, int timeout_ms) {
  return WaitUntil([&] { return text_.find(text) != std::string::npos; }, timeout_ms);
}

bool LineWaiter::WaitForSize(size_t size, int timeout_ms) {
  return WaitUntil([&] { return text_.size() >= size; }, timeout_ms);
}

std::string LineWaiter::Take() {
  Drain();
  std::string out;
  out.swap(text_);
  return out;
}

}  // namespace kz::test
