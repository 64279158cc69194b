/*
 * Checks date arithmetic on MM-DD-YYYY text against known dates and the <chrono> calendar. One
 * test steps back across month, year and leap-day limits; the other walks a range of years day by
 * day, turning text into a day number and back.
 */
#include "logscan/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace kz {
namespace {

std::string Date(std::chrono::year_month_day ymd) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()));
  return text;
}

TEST(Dates, DaysBefore) {
  struct Case {
    const char* date;
    int days;
    const char* expected;
  } cases[] = {
      {"03-01-1996", 1, "02-29-1996"}, {"01-01-2000", 1, "12-31-1999"},
      {"06-14-1996", 0, "06-14-1996"}, {"06-14-1996", 99, "03-07-1996"},
      {"03-01-1997", 1, "02-28-1997"}, {"01-05-1901", 10, "12-26-1900"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateMinusDays(c.date, c.days), c.expected) << c.date << " - " << c.days;
  }
}

// Over 1901-2099 the day numbers run on by one a day and convert back to the
// same date: checked against the calendar for every day.
TEST(Dates, ExactOverTheWholeRange) {
  using namespace std::chrono;
  sys_days day = sys_days{year{1901} / January / 1};
  const sys_days last = sys_days{year{2099} / December / 31};
  // The comparison below needs no tolerance for n: it ends at 72,683, far below 2^24, so its cast
  // to float is exact.
  const float first_number = DateToDayNumber("01-01-1901");
  int failures = 0;
  for (int n = 0; day <= last; day += days{1}, ++n) {
    const std::string text = Date(year_month_day{day});
    const float number = DateToDayNumber(text);
    if (number != first_number + static_cast<float>(n) || DayNumberToDate(number) != text) {
      // The first five failures are printed and the rest just counted, which keeps a broken
      // conversion readable.
      if (++failures <= 5) ADD_FAILURE() << text << " -> " << number;
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace kz
