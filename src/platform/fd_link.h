#pragma once
// One open byte stream (a socket or a serial device) with a reader thread
// and a writer thread. The reader hands what arrives to a callback; the
// writer drains an outgoing queue, so no caller ever blocks on the device
// for longer than it chooses to wait.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kz {

class ReceiveQueue;

class FdLink {
 public:
  struct Callbacks {
    // Called on the reader thread with every block read.
    std::function<void(std::string_view)> on_data;
    // Called once on the reader thread when the stream ends or fails (not
    // when Stop ended it).
    std::function<void()> on_closed;
    // Called on the reader thread with true when it stops reading because
    // the program is far behind, and with false when it reads again.
    std::function<void(bool)> on_throttle;
  };

  // Takes ownership of fd, which must be non-blocking. The reader does not
  // read while `backlog` holds `high_water` bytes or more.
  FdLink(int fd, Callbacks callbacks, ReceiveQueue* backlog, size_t high_water = kReceiveHighWater);
  ~FdLink();
  FdLink(const FdLink&) = delete;
  FdLink& operator=(const FdLink&) = delete;

  void Start();

  // Queues bytes for sending, waiting up to timeout_ms while the queue is
  // over its limit. False when the bytes were dropped because the other end
  // does not take them (or the link is down).
  bool Write(std::string_view bytes, int timeout_ms);
  // While held, the writer sends nothing (XOFF from the other end).
  void SetHeld(bool held);
  bool held() const { return held_; }
  // Waits up to timeout_ms for everything queued to be written.
  void Flush(int timeout_ms);
  // Ends both threads and closes the descriptor. Must not be called from
  // a callback.
  void Stop();

  int fd() const { return fd_; }
  // True once the stream ended or failed.
  bool ended() const { return ended_; }
  uint64_t written() const { return written_; }

  static constexpr size_t kReceiveHighWater = 32u << 20;
  static constexpr size_t kSendLimit = 256u << 10;

 private:
  void ReadLoop();
  void WriteLoop();
  void Wake();
  void End();

  int fd_;
  int wake_pipe_[2] = {-1, -1};
  Callbacks callbacks_;
  ReceiveQueue* backlog_;
  size_t high_water_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string outgoing_;
  bool writing_ = false;  // the writer holds a block taken from outgoing_
  std::atomic<bool> held_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> ended_{false};
  std::atomic<bool> write_failed_{false};
  std::atomic<uint64_t> written_{0};
  bool started_ = false;
  bool stopped_ = false;

  std::thread reader_;
  std::thread writer_;
};

}  // namespace kz
