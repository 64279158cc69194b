/*
 * Converts between numbers and the text that macros store and send. Reading accepts any text and
 * yields 0 when there is no finite number in it, so callers need no error path. Writing avoids
 * exponents for the single and double forms, which lets BeforePoint cut a price down to its
 * integer part.
 */
#include "macro/macro_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kz {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Up to `digits` significant digits, trailing zeros of the fraction dropped.
std::string SignificantText(double value, int digits) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  // With 7 digits, 12345678 takes this path and keeps all its digits, where "%g" would give an
  // exponent.
  if (std::fabs(value) >= std::pow(10.0, digits)) {
    // Beyond the precision's plain range: the integer digits.
    std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(value));
    return buffer;
  }
  // "%g" drops trailing zeros itself, so 4.50 becomes "4.5".
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  std::string text = buffer;
  if (text.find_first_of("eE") != std::string::npos) {
    // A tiny value: written out in fixed form.
    std::snprintf(buffer, sizeof buffer, "%.*f", digits + 10, value);
    text = buffer;
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

// Copies the part that looks like a number and converts just that. A comma ends it, so "1,234"
// reads as 1 unless the caller removes the comma first.
double NumericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool digits = false;
  while (i < text.size() && IsDigit(text[i])) {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && IsDigit(text[i])) {
      number += text[i++];
      digits = true;
    }
  }
  // A lone sign or point has no digits and counts as 0.
  if (!digits) return 0.0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    // The letter is always written as "e", since strtod does not know "D"; "1D3" therefore gives
    // 1000.
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponent += text[j++];
    bool exponent_digits = false;
    while (j < text.size() && IsDigit(text[j])) {
      exponent += text[j++];
      exponent_digits = true;
    }
    // An exponent without digits is dropped, so "5E" is 5.
    if (exponent_digits) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  // A number too large for a double, such as "1E999", becomes 0 instead of infinity.
  return std::isfinite(value) ? value : 0.0;
}

std::string ShortestText(double value) {
  if (!std::isfinite(value)) return "0";
  // Also catches negative zero, which would otherwise be written with its sign.
  if (value == 0.0) return "0";
  char buffer[64];
  if (std::fabs(value) >= 1e16 && std::fabs(value) < 1e300) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the length must come from result.ptr.
  return std::string(buffer, result.ptr);
}

std::string SingleText(float value) { return SignificantText(value, 7); }

std::string DoubleText(double value) { return SignificantText(value, 16); }

std::string BeforePoint(std::string_view text) {
  return std::string(text.substr(0, text.find('.')));
}

}  // namespace kz
