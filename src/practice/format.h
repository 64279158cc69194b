#pragma once
// Small text helpers shared by the screens.

#include <cctype>
#include <string>
#include <string_view>

namespace kz::practice {

// 1523 -> "1,523".
std::string Commas(long long value);
// Right-aligned in `width` columns (longer text is kept whole).
std::string Right(std::string_view text, std::size_t width);
std::string Right(long long value, std::size_t width);
// Left-aligned, padded with blanks to `width` columns.
std::string Left(std::string_view text, std::size_t width);
// The text as an owned string, for joining game texts with `+`.
inline std::string Str(std::string_view text) { return std::string(text); }
// The key typed, in upper case (0 for none).
inline char UpperKey(std::string_view key) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(key.empty() ? 0 : key[0])));
}
// A key that is echoed as typed: a printable ASCII character.
inline bool Printable(char key) {
  return static_cast<unsigned char>(key) >= 32 && static_cast<unsigned char>(key) < 127;
}
// Reads the digits of `text`, skipping commas and blanks; -1 when it holds none.
long long ParseNumber(std::string_view text);

}  // namespace kz::practice
