/*
 * Provides two clocks that share the same tick and calendar conversions. Both reduce their time to
 * milliseconds since midnight, which TicksOfDayMs turns into a count and MakeLocalTime into date
 * fields. The real clock reads the system's local time at each call, while the virtual one adds
 * elapsed time to a start offset and splits the sum into whole days and a remainder. Its monotonic
 * scale is the elapsed part alone, so setting the ticks leaves timeouts undisturbed.
 */
#include "platform/clock.h"

#include <time.h>

#include <algorithm>
#include <chrono>

namespace kz {

namespace {

constexpr int64_t kMsPerDay = 24LL * 60 * 60 * 1000;

// The timer chip divides 1193182 Hz by 65536; counting in whole numbers keeps
// tick and millisecond conversions exact.
constexpr int64_t kTimerHz = 1193182;
constexpr int64_t kTimerDivisorMs = 65536LL * 1000;

// Rounds down, and expects 0 to kMsPerDay - 1: 54 ms still gives 0, 55 ms gives 1, and the day's
// last millisecond gives 1573042.
uint32_t TicksOfDayMs(int64_t ms_of_day) {
  return static_cast<uint32_t>(ms_of_day * kTimerHz / kTimerDivisorMs);
}

// The first millisecond of the day at which the count reaches `ticks`.
int64_t DayMsOfTicks(uint32_t ticks) {
  // Rounding up makes TicksOfDayMs return the same count: 1 tick is 54.9 ms, so 55, whereas 54
  // would read back as 0.
  return (static_cast<int64_t>(ticks) * kTimerDivisorMs + kTimerHz - 1) / kTimerHz;
}

// Division rounding towards minus infinity, so a total of -1 ms falls on day -1 at 86399999 ms,
// not on day 0 with a negative time.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::chrono::sys_days DaysOf(const LocalTime& t) {
  using namespace std::chrono;
  return sys_days(year(t.year) / month(static_cast<unsigned>(t.month)) /
                  day(static_cast<unsigned>(t.day)));
}

// The local time `ms_of_day` milliseconds after the midnight that starts `days`.
LocalTime MakeLocalTime(std::chrono::sys_days days, int64_t ms_of_day) {
  using namespace std::chrono;
  year_month_day date(days);
  LocalTime t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.weekday = static_cast<int>(weekday(days).c_encoding());
  int64_t seconds = ms_of_day / 1000;
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  t.seconds_since_midnight = static_cast<double>(ms_of_day) / 1000.0;
  return t;
}

class RealClock : public Clock {
 public:
  uint32_t Ticks() const override {
    int64_t ms_of_day = 0;
    LocalNow(&ms_of_day);
    return TicksOfDayMs(ms_of_day);
  }

  LocalTime Now() const override {
    int64_t ms_of_day = 0;
    struct tm local = LocalNow(&ms_of_day);
    using namespace std::chrono;
    sys_days days(year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) /
                  day(static_cast<unsigned>(local.tm_mday)));
    return MakeLocalTime(days, ms_of_day);
  }

  int64_t MonotonicMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }

  bool is_virtual() const override { return false; }
  void Advance(int64_t) override {}

 private:
  // The local calendar time now, and the milliseconds since local midnight.
  static struct tm LocalNow(int64_t* ms_of_day) {
    using namespace std::chrono;
    // One reading supplies both the seconds and the milliseconds, so they cannot straddle a second
    // boundary.
    auto now = system_clock::now();
    time_t seconds = system_clock::to_time_t(now);
    int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    if (ms < 0) ms += 1000;
    struct tm local {};
    localtime_r(&seconds, &local);
    // A leap second (tm_sec 60) stays inside the day.
    int64_t second_of_day = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
    *ms_of_day = second_of_day * 1000 + ms;
    return local;
  }
};

}  // namespace

std::unique_ptr<Clock> MakeRealClock() { return std::make_unique<RealClock>(); }

VirtualClock::VirtualClock() : VirtualClock(LocalTime{1996, 1, 1, 12, 0, 0, 1, 12 * 3600.0}) {}

VirtualClock::VirtualClock(const LocalTime& start) : start_(start) {
  start_ms_ = (static_cast<int64_t>(start.hour) * 3600 + start.minute * 60 + start.second) * 1000;
}

uint32_t VirtualClock::Ticks() const {
  int64_t total = start_ms_ + elapsed_ms_;
  return TicksOfDayMs(total - FloorDiv(total, kMsPerDay) * kMsPerDay);
}

LocalTime VirtualClock::Now() const {
  // Elapsed time is loaded once, so an Advance on another thread cannot split the date from the
  // time of day.
  int64_t total = start_ms_ + elapsed_ms_;
  int64_t day_offset = FloorDiv(total, kMsPerDay);
  return MakeLocalTime(DaysOf(start_) + std::chrono::days(day_offset),
                       total - day_offset * kMsPerDay);
}

void VirtualClock::SetTicks(uint32_t ticks) {
  // Moves the time of day, keeping the date and the monotonic scale.
  int64_t total = start_ms_ + elapsed_ms_;
  int64_t day_start = FloorDiv(total, kMsPerDay) * kMsPerDay;
  // Taking elapsed time off here cancels its addition in Now and Ticks. Starting at 12:00 with 13
  // hours elapsed, SetTicks(0) stores 11 hours, giving 24: midnight of the same second day.
  start_ms_ = day_start + DayMsOfTicks(ticks) - elapsed_ms_;
}

}  // namespace kz
