/*
 * Turns text into numbers and numbers into text, and cuts, pads and trims fixed-width fields.
 * There are two digit loops: ParseInt wraps at 16 bits, while ParseIntUpTo holds at a limit and
 * serves ParseInt32. A text of blanks alone takes the ParseInt path in all three. Apart from
 * ZoneLine, which gathers one line, nothing here keeps state.
 */
#include "base/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kz {

int16_t ParseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<uint8_t>(text[i]) <= 32) ++i;
  // A text of nothing but blanks and control characters gives the code of
  // its last character; the configuration menu reads a lone key that way.
  if (i == text.size()) return text.empty() ? 0 : static_cast<uint8_t>(text.back());
  bool negative = false;
  if (text[i] == '-') {
    negative = true;
    ++i;
  }
  // Unsigned, so too many digits wrap modulo 65536: "65537" gives 1, and "40000" comes out as
  // -25536 after the final cast.
  uint16_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = static_cast<uint16_t>(value * 10 + (text[i] - '0'));
  if (negative) value = static_cast<uint16_t>(-value);
  return static_cast<int16_t>(value);
}

int64_t ParseIntUpTo(std::string_view text, int64_t limit) {
  size_t i = 0;
  while (i < text.size() && static_cast<uint8_t>(text[i]) <= 32) ++i;
  // The character code returned here is not held at limit.
  if (i == text.size()) return ParseInt(text);
  bool negative = false;
  if (text[i] == '-') {
    negative = true;
    ++i;
  }
  // Held at limit after every digit, so a long text cannot overflow as long as limit * 10 + 9 fits
  // in 64 bits. With limit 5000, "50001" reaches 5000 and stays there.
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), limit);
  return negative ? -value : value;
}

int32_t ParseInt32(std::string_view text) {
  return static_cast<int32_t>(ParseIntUpTo(text, INT32_MAX));
}

// nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2, 3.5 gives
// 4.
int64_t RoundEven(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

std::string FormatNumberBare(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits;
}

std::string FormatNumber(int64_t value) { return FormatNumberBare(value) + " "; }

ZoneLine& ZoneLine::Add(std::string_view text) {
  text_ += text;
  return *this;
}

ZoneLine& ZoneLine::NextZone(std::string_view text) {
  // At least one blank separates items; the next item starts on a zone
  // boundary (column 1, 15, 29, ... counted from 1).
  size_t next = (text_.size() / 14 + 1) * 14;
  // A line of 13 characters gets one blank, one of 14 gets fourteen. An empty line also moves on,
  // to column 15, so an item for column 1 goes in through Add.
  text_.append(next - text_.size(), ' ');
  text_ += text;
  return *this;
}

std::string PadCut(std::string_view text, size_t n) {
  std::string out(text.substr(0, n));
  out.resize(n, ' ');
  return out;
}

std::string RightAlign(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string Sector4(int sector) { return RightAlign(std::to_string(sector), 4); }

std::string SectorText(int sector, int width) {
  return RightAlign(std::to_string(sector), static_cast<size_t>(width));
}

int LineSectorWidth(std::string_view line) {
  // "12345 7" gives 5; "1234 567" has its blank in column 5 and gives 4.
  const bool digit_in_5 = line.size() >= 5 && line[4] >= '0' && line[4] <= '9';
  const bool blank_after = line.size() == 5 || (line.size() > 5 && line[5] == ' ');
  return digit_in_5 && blank_after ? 5 : 4;
}

std::string_view Mid(std::string_view text, size_t column, size_t length) {
  // substr throws when its start lies past the end, and column 0 would wrap to a huge start.
  if (column == 0 || column > text.size()) return {};
  return text.substr(column - 1, length);
}

bool StartsWith(std::string_view text, std::string_view opening) {
  return text.substr(0, opening.size()) == opening;
}

bool EndsWith(std::string_view text, std::string_view ending) {
  // The size test comes first because the subtraction would wrap for a text shorter than the
  // ending.
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string TrimLeft(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return std::string(text.substr(start));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

}  // namespace kz
