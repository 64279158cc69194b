// The day-number formulas work in single precision on a year that starts on
// 1 March, so that the leap day is the last day of its year: 367 days a year
// minus 1.75 days per year leaves 365.25, and the float products round to
// whole days over the whole range 1901-2099.

#include "logscan/dates.h"

#include <cmath>
#include <cstdio>

#include "base/text.h"
#include "platform/clock.h"

namespace kz {

namespace {

constexpr float kDayNumberBase = 1721115.0f;
constexpr float kDayNumberBaseBack = 1721117.0f;

// The three numbers of MM-DD-YYYY, read between the "-" signs.
void SplitDate(std::string_view date, int& month, int& day, int& year) {
  size_t first = date.find('-');
  size_t second = first == std::string_view::npos ? first : date.find('-', first + 1);
  month = ParseInt(date.substr(0, first));
  day = first == std::string_view::npos ? 0 : ParseInt(date.substr(first + 1, second - first - 1));
  year = second == std::string_view::npos ? 0 : ParseInt(date.substr(second + 1));
}

std::string FormatDate(int month, int day, int year) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  return text;
}

}  // namespace

float DateToDayNumber(std::string_view date) {
  int m = 0, d = 0, y = 0;
  SplitDate(date, m, d, y);
  const float t = static_cast<float>(y) + (static_cast<float>(m) - 2.85f) / 12.0f;
  const float whole_years = std::floor(t);
  float x = std::floor(367.0f * t);
  x = x - whole_years;
  x = x - 0.75f * whole_years;
  x = x + static_cast<float>(d);
  const float z = std::floor(x) - 1.5f;
  return std::floor(z) + kDayNumberBase;
}

std::string DayNumberToDate(float day_number) {
  const float a = day_number - kDayNumberBaseBack;
  const float y = std::floor((a - 0.2f) / 365.25f);
  const float r = a - std::floor(y * 365.25f);
  const float m = std::floor((r - 0.5f) / 30.6f);
  float day = r - m * 30.6f;
  day = std::floor(day + 0.5f);
  int month = static_cast<int>(m);
  int year = static_cast<int>(y);
  if (m > 9.0f) {
    month -= 9;
    year += 1;
  } else {
    month += 3;
  }
  return FormatDate(month, static_cast<int>(day), year);
}

std::string DateMinusDays(std::string_view date, int n) {
  return DayNumberToDate(DateToDayNumber(date) - static_cast<float>(n));
}

std::string DateText(const LocalTime& time) { return FormatDate(time.month, time.day, time.year); }

}  // namespace kz
