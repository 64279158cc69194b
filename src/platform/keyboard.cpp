/*
 * Translates between characters and two-byte extended keys, folds ASCII case and hands out queued
 * keys. AltScanCode and AltKeyChar read the same row table and digit codes in opposite directions,
 * so a change there alters both.
 */
#include "platform/keyboard.h"

#include <string_view>

namespace kz {

namespace keys {

namespace {

// The letter rows of the PC keyboard and the scan code of each row's first key.
struct LetterRow {
  std::string_view letters;
  uint8_t first_scan_code;
};
constexpr LetterRow kLetterRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};

// ALT-1..ALT-9 are 120..128, ALT-0 follows them at 129.
constexpr uint8_t kAltOne = 120;
constexpr uint8_t kAltZero = 129;

}  // namespace

// The braces build the string from two characters, so the leading NUL is kept as data.
std::string Extended(uint8_t scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

uint8_t AltScanCode(char letter_or_digit) {
  char c = UpperChar(letter_or_digit);
  // Zero is tested apart because its code follows that of 9, while its character comes before '1'.
  if (c == '0') return kAltZero;
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(kAltOne + (c - '1'));
  for (const LetterRow& row : kLetterRows) {
    size_t at = row.letters.find(c);
    // The index in the row is the offset: D is at 2 in the second row, giving 30 + 2 = 32.
    if (at != std::string_view::npos) return static_cast<uint8_t>(row.first_scan_code + at);
  }
  return 0;
}

char AltKeyChar(uint8_t scan_code) {
  if (scan_code == kAltZero) return '0';
  if (scan_code >= kAltOne && scan_code < kAltOne + 9)
    return static_cast<char>('1' + (scan_code - kAltOne));
  for (const LetterRow& row : kLetterRows) {
    if (scan_code >= row.first_scan_code && scan_code < row.first_scan_code + row.letters.size()) {
      return row.letters[scan_code - row.first_scan_code];
    }
  }
  // Codes between the rows, such as 26 to 29, end here.
  return 0;
}

}  // namespace keys

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperChar(c);
  return result;
}

std::optional<std::string> Keyboard::Pop() {
  if (queue_.empty()) return std::nullopt;
  std::string key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

std::string UpperKey(std::string key) {
  // Folding a scan code could change the key: ALT-F1's 104 is also 'h' and would become 72, the Up
  // key.
  if (key.size() == 1) key = UpperCase(key);
  return key;
}

}  // namespace kz
