/*
 * Moves bytes between one descriptor and the program on two threads. The read loop polls, reads a
 * block and passes it to a callback. Write only appends to a shared queue, which the write loop
 * drains in blocks. The mutex guards that queue and the writing mark, and one condition variable
 * announces every change to them. The link is finished once the read loop has left, whether
 * through Stop, end of stream or a failed write.
 */
#include "platform/fd_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/receive_queue.h"

namespace kz {

namespace {

// The longest either loop sleeps in poll before it looks at its flags again. If the wake pipe
// could not be made, this slice alone bounds how late a stop is noticed.
constexpr int kPollSliceMs = 100;
constexpr size_t kReadBlock = 16384;
constexpr size_t kWriteBlock = 16384;

// Writes to a socket without raising SIGPIPE; falls back to write() for
// descriptors that are not sockets.
ssize_t WriteSome(int fd, const char* data, size_t size) {
  ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
  if (n < 0 && errno == ENOTSOCK) n = ::write(fd, data, size);
  return n;
}

}  // namespace

FdLink::FdLink(int fd, Callbacks callbacks, ReceiveQueue* backlog, size_t high_water)
    : fd_(fd), callbacks_(std::move(callbacks)), backlog_(backlog), high_water_(high_water) {
  if (::pipe2(wake_pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
    wake_pipe_[0] = wake_pipe_[1] = -1;
  }
}

FdLink::~FdLink() { Stop(); }

void FdLink::Start() {
  if (started_) return;
  started_ = true;
  reader_ = std::thread([this] { ReadLoop(); });
  writer_ = std::thread([this] { WriteLoop(); });
}

void FdLink::Wake() {
  if (wake_pipe_[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_pipe_[1], &byte, 1);
  }
}

void FdLink::End() {
  // The flag is set before the lock is taken, so a waiter has either seen it or is already asleep
  // when the notification comes.
  ended_ = true;
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

bool FdLink::Write(std::string_view bytes, int timeout_ms) {
  if (bytes.empty()) return true;
  std::unique_lock lock(mutex_);
  auto down = [&] { return ended_ || stopping_ || write_failed_; };
  // Room is judged before the append and a write is never split, so the queue can pass its limit
  // by one write: with 262143 bytes queued, 10000 more are still taken.
  auto room = [&] { return down() || outgoing_.size() < kSendLimit; };
  if (!changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms), room))
    return false;
  if (down()) return false;
  outgoing_.append(bytes);
  changed_.notify_all();
  return true;
}

void FdLink::SetHeld(bool held) {
  std::lock_guard lock(mutex_);
  held_ = held;
  changed_.notify_all();
}

void FdLink::Flush(int timeout_ms) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                    [&] { return ended_ || write_failed_ || (outgoing_.empty() && !writing_); });
}

void FdLink::Stop() {
  if (stopped_) return;
  stopped_ = true;
  {
    // Set under the mutex, so the writer cannot test its condition, miss the change and then sleep
    // through the notification.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  Wake();
  if (reader_.joinable()) reader_.join();
  if (writer_.joinable()) writer_.join();
  // Closed only after both joins: a thread still running could otherwise use a descriptor number
  // the system has already given to something else.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  for (int& end : wake_pipe_) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

void FdLink::ReadLoop() {
  std::string block(kReadBlock, '\0');
  bool throttled = false;
  while (!stopping_ && !ended_ && !write_failed_) {
    // Hold back while the program has plenty unread: the other end then
    // waits (TCP window, or the device's flow control).
    if (backlog_ && !backlog_->WaitForRoom(high_water_, kPollSliceMs)) {
      if (!throttled && callbacks_.on_throttle) callbacks_.on_throttle(true);
      throttled = true;
      continue;
    }
    if (throttled && callbacks_.on_throttle) callbacks_.on_throttle(false);
    throttled = false;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    int ready = ::poll(fds, wake_pipe_[0] >= 0 ? 2 : 1, kPollSliceMs);
    if (stopping_) break;
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) continue;
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (::read(wake_pipe_[0], drain, sizeof drain) > 0) {
      }
      if (write_failed_) break;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = ::read(fd_, block.data(), block.size());
      if (n > 0) {
        if (callbacks_.on_data) callbacks_.on_data(std::string_view(block.data(), n));
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      // End of stream, or an error (a pseudo-terminal whose other side
      // closed reports EIO).
      break;
    }
    if (fds[0].revents & POLLNVAL) break;
  }
  // Noted before End, so that on_closed runs only for an end that Stop did not cause, and runs
  // with ended() already true.
  bool by_stop = stopping_;
  End();
  if (!by_stop && callbacks_.on_closed) callbacks_.on_closed();
}

void FdLink::WriteLoop() {
  std::string block;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      // The previous block is finished or back in the queue here, so a Flush waiting for an empty
      // queue and an idle writer can return.
      writing_ = false;
      changed_.notify_all();
      changed_.wait(lock, [&] { return stopping_ || ended_ || (!outgoing_.empty() && !held_); });
      if (stopping_ || ended_) return;
      size_t take = std::min(outgoing_.size(), kWriteBlock);
      block.assign(outgoing_, 0, take);
      outgoing_.erase(0, take);
      writing_ = true;
    }
    size_t done = 0;
    while (done < block.size()) {
      if (stopping_ || ended_) return;
      if (held_) {
        // XOFF arrived in the middle of a block: keep the rest for later.
        std::lock_guard lock(mutex_);
        // The unsent rest goes back to the front, ahead of newer bytes, so the order holds: with
        // 6000 of 16384 bytes sent, 10384 return.
        outgoing_.insert(0, block, done, std::string::npos);
        break;
      }
      ssize_t n = WriteSome(fd_, block.data() + done, block.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        written_ += static_cast<uint64_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {wake_pipe_[0], POLLIN, 0}};
        ::poll(fds, wake_pipe_[0] >= 0 ? 2 : 1, kPollSliceMs);
        continue;
      }
      // The other end is gone: let the reader notice and report it.
      {
        std::lock_guard lock(mutex_);
        write_failed_ = true;
        writing_ = false;
        changed_.notify_all();
      }
      ::shutdown(fd_, SHUT_RDWR);
      Wake();
      return;
    }
  }
}

}  // namespace kz
