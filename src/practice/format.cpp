/*
 * Formats numbers and text for fixed columns and reads numbers back from typed text. Right and
 * Left pad but never cut, so an overlong value pushes the rest of its line along.
 */
#include "practice/format.h"

namespace kz::practice {

std::string Commas(long long value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  std::string result;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // 1234567 gets commas where 6 and 3 digits remain: 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) result += ',';
    result += digits[i];
  }
  return negative ? "-" + result : result;
}

std::string Right(std::string_view text, std::size_t width) {
  std::string result(text);
  if (result.size() < width) result.insert(0, width - result.size(), ' ');
  return result;
}

std::string Right(long long value, std::size_t width) {
  return Right(std::to_string(value), width);
}

std::string Left(std::string_view text, std::size_t width) {
  std::string result(text);
  if (result.size() < width) result.append(width - result.size(), ' ');
  return result;
}

// Reading stops at the first other character, so "1,250x" gives 1250. Without a digit the result
// is -1, distinct from a typed 0.
long long ParseNumber(std::string_view text) {
  long long value = 0;
  bool any = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      // Past this limit further digits are ignored, which prevents overflow.
      if (value < 1000000000000LL) value = value * 10 + (c - '0');
      any = true;
    } else if (c != ',' && c != ' ') {
      break;
    }
  }
  return any ? value : -1;
}

}  // namespace kz::practice
