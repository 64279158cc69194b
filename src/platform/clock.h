#pragma once
// The timer: the BIOS tick count (18.2 ticks a second, counted from
// midnight) and the date and time of day. Tests and headless runs use a
// virtual clock that moves only when the program sleeps, and then at once.

#include <atomic>
#include <cstdint>
#include <memory>

namespace kz {

inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // about 18.2

struct LocalTime {
  int year = 1996, month = 1, day = 1;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
  int weekday = 1;  // 0 = Sunday
  double seconds_since_midnight = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Ticks since midnight.
  virtual uint32_t Ticks() const = 0;
  virtual LocalTime Now() const = 0;
  // Milliseconds on a monotonic scale, for timeouts.
  virtual int64_t MonotonicMs() const = 0;
  virtual bool is_virtual() const = 0;
  // A virtual clock moves forward by this much; a real clock ignores it (the
  // caller sleeps for real).
  virtual void Advance(int64_t ms) = 0;
};

std::unique_ptr<Clock> MakeRealClock();

class VirtualClock : public Clock {
 public:
  // Starts at the given local time (default 1 January 1996, 12:00:00).
  VirtualClock();
  explicit VirtualClock(const LocalTime& start);
  uint32_t Ticks() const override;
  LocalTime Now() const override;
  int64_t MonotonicMs() const override { return elapsed_ms_.load(); }
  bool is_virtual() const override { return true; }
  void Advance(int64_t ms) override { elapsed_ms_ += ms; }
  // Sets the tick count directly (for tests of the 8-bit wrap).
  void SetTicks(uint32_t ticks);

 private:
  LocalTime start_;
  int64_t start_ms_ = 0;  // start time of day in ms
  // Moved on by the program's thread, read by the modem's dial and link
  // threads for its guard times.
  std::atomic<int64_t> elapsed_ms_{0};
};

}  // namespace kz
