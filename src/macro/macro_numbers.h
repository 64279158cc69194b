#pragma once
// Numbers as the macro language reads and writes them.

#include <string>
#include <string_view>

namespace kz {

// The numeric value at the start of a text: leading blanks, an optional
// sign, digits with an optional decimal point and an optional exponent (E or
// D). Reading stops at the first character that cannot belong to the number;
// a text without a number is 0.
double NumericValue(std::string_view text);

// The shortest decimal text that reads back as the value ("6", "4.5",
// "-3"), without leading blanks.
std::string ShortestText(double value);

// A single-precision value as decimal text of up to 7 significant digits,
// and a double-precision value with up to 16; both without leading blanks.
// Values too large for plain digits at that precision are written with all
// their integer digits rather than with an exponent, so that a price cut
// before its "." stays a price.
std::string SingleText(float value);
std::string DoubleText(double value);

// The text before its first "." (the whole text when there is none).
std::string BeforePoint(std::string_view text);

}  // namespace kz
