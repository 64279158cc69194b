#pragma once
// Keys as the program reads them: an ordinary key is one byte (code page 437,
// control keys as their control codes); a function, ALT or cursor key is two
// bytes, NUL and the PC keyboard's scan code.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kz {

namespace keys {
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
inline constexpr char kCtrlB = 2;
inline constexpr char kCtrlX = 24;

// Scan codes of extended keys.
inline constexpr uint8_t kF1 = 59;      // F1..F10 = 59..68
inline constexpr uint8_t kAltF1 = 104;  // ALT-F1..F10 = 104..113
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPageUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPageDown = 81;
inline constexpr uint8_t kInsert = 82;
inline constexpr uint8_t kDelete = 83;

// The two-byte key text of an extended key.
std::string Extended(uint8_t scan_code);
inline std::string FunctionKey(int n) { return Extended(static_cast<uint8_t>(kF1 + n - 1)); }
inline std::string AltFunctionKey(int n) { return Extended(static_cast<uint8_t>(kAltF1 + n - 1)); }
// ALT + a letter (A-Z, either case) or a digit; 0 when there is none.
uint8_t AltScanCode(char letter_or_digit);
// The letter or digit of an ALT scan code, or 0.
char AltKeyChar(uint8_t scan_code);
}  // namespace keys

// Upper-cases the ASCII letters a-z only, as the game-facing code expects.
char UpperChar(char c);
std::string UpperCase(std::string_view text);
// A key as the menus compare it: an ordinary key in upper case; the second
// byte of an extended key is a scan code and stays as it is.
std::string UpperKey(std::string key);
// True for the one-byte key c.
inline bool IsKey(std::string_view key, char c) { return key.size() == 1 && key[0] == c; }
// Lower-cases the ASCII letters A-Z only.
std::string LowerCase(std::string_view text);

// Keys waiting to be read, in the order they were typed.
class Keyboard {
 public:
  void Push(std::string key) { queue_.push_back(std::move(key)); }
  std::optional<std::string> Pop();
  bool empty() const { return queue_.empty(); }
  void Clear() { queue_.clear(); }
  // Takes every press of `key` out of the queue; the other keys stay in
  // their order.
  void Drop(const std::string& key) { std::erase(queue_, key); }

 private:
  std::deque<std::string> queue_;
};

}  // namespace kz
