#include "platform/test_line.h"

#include <algorithm>

namespace kz {

void TestLine::Open(const SerialSettings& settings) {
  settings_ = settings;
  opened_ = true;
  closed_ = false;
  ++open_count_;
}

int TestLine::BytesWaiting() {
  size_t size = queue_.size();
  return size > 0x7fffffff ? 0x7fffffff : static_cast<int>(size);
}

uint8_t TestLine::ReadByte() {
  uint8_t byte = 0;
  queue_.Pop(byte);
  return byte;
}

size_t TestLine::ReadBurst(uint8_t* buffer, size_t max) {
  // One look through BytesWaiting per burst, so that a test's line built on
  // this one, whose BytesWaiting hands out its game's next answer, is asked
  // as the byte-by-byte reads asked it.
  const int waiting = BytesWaiting();
  if (waiting <= 0) return 0;
  return queue_.PopSome(buffer, std::min(max, static_cast<size_t>(waiting)));
}

void TestLine::Send(std::string_view bytes) {
  std::lock_guard lock(sent_mutex_);
  sent_.append(bytes);
}

void TestLine::Close() { closed_ = true; }

void TestLine::SetWakeHandler(std::function<void()> wake) {
  queue_.SetWakeHandler(std::move(wake));
}

std::string TestLine::Sent() const {
  std::lock_guard lock(sent_mutex_);
  return sent_;
}

std::string TestLine::TakeSent() {
  std::lock_guard lock(sent_mutex_);
  std::string sent;
  // Taking and clearing under one lock means bytes sent meanwhile appear in the next call.
  sent.swap(sent_);
  return sent;
}

}  // namespace kz
