#pragma once
// Calendar arithmetic on dates written MM-DD-YYYY (the form of the system
// date). Day numbers are whole numbers held in single precision and run
// consecutively over the years 1901 to 2099, where the two conversions are
// exact inverses (every fourth year is a leap year in that range).

#include <string>
#include <string_view>

namespace kz {

struct LocalTime;

float DateToDayNumber(std::string_view date);
std::string DayNumberToDate(float day_number);
// The date n days before `date`.
std::string DateMinusDays(std::string_view date, int n);

// The date of a clock reading as MM-DD-YYYY.
std::string DateText(const LocalTime& time);

}  // namespace kz
