#pragma once
// The parser of the received byte stream, the terminal's first part: it
// tells the characters to show from the control bytes and the escape
// sequences and hands each to its events, knowing nothing of what they
// mean. It keeps only the escape state (TerminalState::escape_state and
// escape_buffer).
//
// Events is any type with
//   void Text(uint8_t b);     a byte to show: any byte not named below
//   void Control(uint8_t b);  a line feed, carriage return or backspace
//   void Sequence(char final_letter, const std::string& collected);
//                             ESC, the collected bytes (the "[" and the
//                             parameters), the final letter
// It is a template parameter rather than an interface of virtual calls, so
// that a received byte, handed over one per call, costs no indirect call.

#include <cstddef>
#include <cstdint>

#include "context/terminal_state.h"

namespace kz {

inline constexpr uint8_t kTerminalBackspace = 8;
inline constexpr uint8_t kTerminalLineFeed = 10;
inline constexpr uint8_t kTerminalCarriageReturn = 13;
inline constexpr uint8_t kTerminalEscape = 27;

// An escape sequence longer than this is given up at its next non-letter.
inline constexpr size_t kMaxEscapeLength = 60;

// A byte after ESC: collected, or the end of the sequence. A letter of
// either case ends it; a blank or control byte, or a sequence grown too
// long, gives it up, and that byte is dropped with it.
template <typename Events>
void ParseEscapeByte(TerminalState& t, uint8_t b, Events& events) {
  if (static_cast<uint8_t>((b & 0xDF) - 'A') < 26) {
    events.Sequence(static_cast<char>(b), t.escape_buffer);
    t.escape_buffer.clear();
    t.escape_state = 0;
  } else if (b <= ' ' || t.escape_buffer.size() > kMaxEscapeLength) {
    t.escape_buffer.clear();
    t.escape_state = 0;
  } else {
    t.escape_buffer.push_back(static_cast<char>(b));
  }
}

// One received byte.
template <typename Events>
inline void ParseTerminalByte(TerminalState& t, uint8_t b, Events& events) {
  if (t.escape_state == -1) {
    ParseEscapeByte(t, b, events);
    return;
  }
  if (b == kTerminalEscape) {
    t.escape_state = -1;
    t.escape_buffer.clear();
    return;
  }
  if (b == kTerminalLineFeed || b == kTerminalCarriageReturn || b == kTerminalBackspace)
      [[unlikely]] {
    events.Control(b);
  } else {
    events.Text(b);
  }
}

}  // namespace kz
