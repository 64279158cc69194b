#pragma once
// Reads a line device the way the program's main loop does, for tests that
// wait on what arrives: the line's wake handler ends each wait early, and
// every wait is bounded.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/serial.h"

namespace kz::test {

class LineWaiter {
 public:
  // Installs the line's wake handler, so construct it before Open.
  explicit LineWaiter(SerialLine& line);
  ~LineWaiter();

  // Reads every byte waiting; returns how many.
  size_t Drain();
  // Drains until the bytes read since the last Take contain `text`.
  bool WaitFor(std::string_view text, int timeout_ms = 30000);
  bool WaitForSize(size_t size, int timeout_ms = 30000);
  // Drains until the condition holds.
  bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 30000);

  const std::string& text() const { return text_; }
  std::string Take();

 private:
  // Shared with the wake handler, which the line's threads may still be
  // running when the waiter goes away.
  struct Signal {
    std::mutex mutex;
    std::condition_variable woken;
    bool wake = false;
  };
  SerialLine& line_;
  std::shared_ptr<Signal> signal_ = std::make_shared<Signal>();
  std::string text_;
};

}  // namespace kz::test
