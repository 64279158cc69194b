#pragma once
// Text and number helpers shared by every subsystem: the program's one
// text-to-integer conversion, rounding, the number print format and the
// fixed-width fields of records and files.

#include <cstdint>
#include <string>
#include <string_view>

namespace kz {

// Skips leading characters of code 32 or less, takes an optional "-", then
// decimal digits, accumulated with 16-bit wrap-around. No digit gives 0,
// except that a text made only of characters of code 32 or less gives the
// code of its last character. There is no "+" sign.
int16_t ParseInt(std::string_view text);
// ParseInt in 32 bits, for answers of five digits, which 16 bits would wrap
// onto a small sector number.
int32_t ParseInt32(std::string_view text);
// A number read as ParseInt reads it, without its 16-bit wrap: the value is
// held at `limit` (or -limit).
int64_t ParseIntUpTo(std::string_view text, int64_t limit);

// Rounds to the nearest integer, halves to the even neighbour.
int64_t RoundEven(double value);

// A number as the program prints it: a blank or "-" for the sign, the digits
// and one trailing blank (" 42 ", "-7 ").
std::string FormatNumber(int64_t value);
// The same without the trailing blank (" 42", "-7").
std::string FormatNumberBare(int64_t value);

// Builds a line of items separated into 14-column print zones: each item
// added with a zone separator starts at the next of the columns 1, 15, 29, ...
class ZoneLine {
 public:
  // Appends text directly after what is there.
  ZoneLine& Add(std::string_view text);
  // Moves to the start of the next zone, then appends text.
  ZoneLine& NextZone(std::string_view text);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Pads with blanks or cuts to exactly n characters.
std::string PadCut(std::string_view text, size_t n);
// Right-aligns in width columns with blanks (longer texts are kept whole).
std::string RightAlign(std::string_view text, size_t width);
// A sector number right-aligned in 4 columns ("   1", "5000").
std::string Sector4(int sector);
// A sector number right-aligned in width columns (the game's sector width).
std::string SectorText(int sector, int width);
// The sector width of a data-file line (4 or 5 columns): 5 when column 5
// holds the number's last digit and a blank (or the end) follows, else 4
// (column 5 is the blank after a 4-column number).
int LineSectorWidth(std::string_view line);
// Characters column .. column + length - 1 (columns counted from 1) of the
// text; empty when column is 0 or past the end.
std::string_view Mid(std::string_view text, size_t column, size_t length = std::string_view::npos);
bool StartsWith(std::string_view text, std::string_view opening);
bool EndsWith(std::string_view text, std::string_view ending);

// Removes trailing blanks / leading blanks / both.
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string Trim(std::string_view text);

}  // namespace kz
