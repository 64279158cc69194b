/*
 * Interprets a byte stream as terminal output on a text screen, and translates key codes into
 * terminal input. TextConsoleFeed sends each byte through a small state machine: plain text goes
 * to TextByte, which assembles UTF-8 and ends in PutChar, while completed control sequences go to
 * ControlSequence. The state struct outlives the call, so a character or sequence split between
 * two reads is continued by the next one. Cursor positions count from 1, cell indexes from 0.
 */
#include "util/text_console.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace kz {

namespace {

// The low four bits are the foreground and the bits above them the background, so 7 is light grey
// on black.
constexpr uint8_t kNormalAttribute = 7;

// ANSI colour numbers 0-7 (black, red, green, yellow, blue, magenta, cyan,
// white) as PC attribute colours.
constexpr std::array<uint8_t, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

// Row 2, column 1 gives cell 80. The cursor must be within the screen, because PutChar indexes the
// arrays with the result unchecked.
int Cell(const TextScreen& screen) {
  return (screen.cursor_row - 1) * kTextColumns + (screen.cursor_column - 1);
}

// to_cell is exclusive. Erased cells take the current attribute, so they show the background
// colour selected at that moment.
void Blank(TextScreen& screen, int from_cell, int to_cell) {
  from_cell = std::clamp(from_cell, 0, kTextColumns * kTextScreenRows);
  to_cell = std::clamp(to_cell, from_cell, kTextColumns * kTextScreenRows);
  std::fill(screen.chars.begin() + from_cell, screen.chars.begin() + to_cell, ' ');
  std::fill(screen.attributes.begin() + from_cell, screen.attributes.begin() + to_cell,
            screen.attribute);
}

// The column is left alone; a return to column 1 needs a separate carriage return. On the last row
// the cursor stays and the contents move up instead.
void LineFeed(TextScreen& screen) {
  if (screen.cursor_row < kTextScreenRows) {
    ++screen.cursor_row;
    return;
  }
  // Source and destination overlap, which memmove allows and memcpy does not.
  std::memmove(screen.chars.data(), screen.chars.data() + kTextColumns,
               kTextColumns * (kTextScreenRows - 1));
  std::memmove(screen.attributes.data(), screen.attributes.data() + kTextColumns,
               kTextColumns * (kTextScreenRows - 1));
  Blank(screen, kTextColumns * (kTextScreenRows - 1), kTextColumns * kTextScreenRows);
}

void PutChar(TextScreen& screen, TextConsoleState& state, uint8_t c) {
  // The wrap after column 80 waits for the next character. A line of exactly 80 characters
  // followed by CR LF therefore moves down one row, not two.
  if (state.wrap_pending) {
    state.wrap_pending = false;
    screen.cursor_column = 1;
    LineFeed(screen);
  }
  const int cell = Cell(screen);
  screen.chars[static_cast<size_t>(cell)] = c;
  screen.attributes[static_cast<size_t>(cell)] = screen.attribute;
  if (screen.cursor_column == kTextColumns)
    state.wrap_pending = true;
  else
    ++screen.cursor_column;
}

// "1;31" gives 1 and 31, and an empty string gives a single 0. The result has at least one
// element, which ControlSequence relies on when it reads the first.
std::vector<int> Numbers(const std::string& parameters) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  for (char c : parameters) {
    if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing the int.
      value = std::min(value * 10 + (c - '0'), 9999);
      any = true;
    } else if (c == ';') {
      numbers.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  numbers.push_back(any ? value : 0);
  return numbers;
}

// The numbers apply in order on top of the current attribute. Starting from 7, "1;31" first gives
// foreground 15, then keeps the bright bit and takes red (4), ending at 12.
void SelectGraphicRendition(TextScreen& screen, const std::vector<int>& numbers) {
  uint8_t fg = screen.attribute & 0x0F;
  uint8_t bg = (screen.attribute >> 4) & 0x07;
  for (int n : numbers) {
    if (n == 0) {
      fg = kNormalAttribute;
      bg = 0;
    } else if (n == 1) {
      fg |= 8;
    } else if (n == 22) {
      fg &= 7;
    } else if (n >= 30 && n <= 37) {
      fg = static_cast<uint8_t>((fg & 8) | kAnsiToPc[static_cast<size_t>(n - 30)]);
    } else if (n == 39) {
      fg = static_cast<uint8_t>((fg & 8) | kNormalAttribute);
    } else if (n >= 40 && n <= 47) {
      bg = kAnsiToPc[static_cast<size_t>(n - 40)];
    } else if (n == 49) {
      bg = 0;
    } else if (n >= 90 && n <= 97) {
      // These colours are bright by themselves, so 8 is set whatever the earlier state: 91 gives
      // 12.
      fg = static_cast<uint8_t>(8 | kAnsiToPc[static_cast<size_t>(n - 90)]);
    }
  }
  screen.attribute = static_cast<uint8_t>(fg | (bg << 4));
}

void ControlSequence(TextScreen& screen, TextConsoleState& state, char final_byte) {
  // Private sequences ("ESC [ ? 25 l" and the like) change modes this
  // screen does not have.
  if (!state.parameters.empty() && (state.parameters[0] == '?' || state.parameters[0] == '>'))
    return;
  const std::vector<int> numbers = Numbers(state.parameters);
  const int first = numbers[0];
  // Cursor moves treat a missing number or 0 as 1. The erasing commands use first instead, because
  // there 0 is a choice of its own.
  const int count = std::max(first, 1);
  state.wrap_pending = false;
  switch (final_byte) {
    case 'A':
      screen.cursor_row = std::max(screen.cursor_row - count, 1);
      break;
    case 'B':
      screen.cursor_row = std::min(screen.cursor_row + count, kTextScreenRows);
      break;
    case 'C':
      screen.cursor_column = std::min(screen.cursor_column + count, kTextColumns);
      break;
    case 'D':
      screen.cursor_column = std::max(screen.cursor_column - count, 1);
      break;
    case 'G':
      screen.cursor_column = std::clamp(count, 1, kTextColumns);
      break;
    case 'H':
    case 'f':
      screen.cursor_row = std::clamp(count, 1, kTextScreenRows);
      // "5;10H" goes to row 5, column 10; a missing or zero column means column 1.
      screen.cursor_column =
          std::clamp(numbers.size() > 1 ? std::max(numbers[1], 1) : 1, 1, kTextColumns);
      break;
    case 'J':
      // 0 erases from the cursor to the end, 1 from the start up to and including the cursor, and
      // other values the whole screen. The added 1 covers the cursor's own cell, since the end is
      // exclusive.
      if (first == 0)
        Blank(screen, Cell(screen), kTextColumns * kTextScreenRows);
      else if (first == 1)
        Blank(screen, 0, Cell(screen) + 1);
      else
        Blank(screen, 0, kTextColumns * kTextScreenRows);
      break;
    case 'K': {
      const int line_start = (screen.cursor_row - 1) * kTextColumns;
      if (first == 0)
        Blank(screen, Cell(screen), line_start + kTextColumns);
      else if (first == 1)
        Blank(screen, line_start, Cell(screen) + 1);
      else
        Blank(screen, line_start, line_start + kTextColumns);
      break;
    }
    case 'm':
      SelectGraphicRendition(screen, numbers);
      break;
    default:
      break;
  }
}

// A complete UTF-8 character, shown as its code page 437 byte ("?" when the
// code page has no such character).
void PutUnicode(TextScreen& screen, TextConsoleState& state, char32_t c) {
  const std::optional<uint8_t> byte = UnicodeToCp437(c);
  PutChar(screen, state, byte.value_or('?'));
}

void TextByte(TextScreen& screen, TextConsoleState& state, uint8_t c) {
  // A non-zero length means a lead byte has been taken and continuation bytes are due.
  if (state.utf8_length > 0) {
    if ((c & 0xC0) == 0x80) {
      state.utf8.push_back(static_cast<char>(c));
      if (static_cast<int>(state.utf8.size()) == state.utf8_length) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(state.utf8.data());
        // The shift leaves just the lead byte's value bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. The bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t value = bytes[0] & (0x7F >> state.utf8_length);
        for (int k = 1; k < state.utf8_length; ++k) value = (value << 6) | (bytes[k] & 0x3F);
        state.utf8.clear();
        state.utf8_length = 0;
        PutUnicode(screen, state, value);
      }
      return;
    }
    // A broken character: shown as one unknown character, and this byte
    // taken afresh.
    state.utf8.clear();
    state.utf8_length = 0;
    PutChar(screen, state, '?');
  }
  switch (c) {
    case '\r':
      screen.cursor_column = 1;
      state.wrap_pending = false;
      return;
    case '\n':
    case '\v':
    case '\f':
      state.wrap_pending = false;
      LineFeed(screen);
      return;
    case '\b':
      state.wrap_pending = false;
      // Only the cursor moves; the character under it stays until it is overwritten.
      screen.cursor_column = std::max(screen.cursor_column - 1, 1);
      return;
    case '\t':
      state.wrap_pending = false;
      // Tab stops are columns 1, 9, 17 and so on: column 5 goes to 9, column 9 to 17. From column
      // 73 on the sum is 81 and is held at 80.
      screen.cursor_column = std::min((screen.cursor_column - 1) / 8 * 8 + 9, kTextColumns);
      return;
    case 27:
      state.mode = TextConsoleState::Mode::kEscape;
      return;
    default:
      break;
  }
  if (c < 32 || c == 127) return;  // the bell and other controls show nothing
  if (c < 0x80) {
    PutChar(screen, state, c);
  } else if ((c & 0xE0) == 0xC0) {
    state.utf8.assign(1, static_cast<char>(c));
    state.utf8_length = 2;
  } else if ((c & 0xF0) == 0xE0) {
    state.utf8.assign(1, static_cast<char>(c));
    state.utf8_length = 3;
  } else if ((c & 0xF8) == 0xF0) {
    state.utf8.assign(1, static_cast<char>(c));
    state.utf8_length = 4;
  } else {
    // A continuation byte without a lead byte, or a byte from F8 up, cannot start a character.
    PutChar(screen, state, '?');
  }
}

}  // namespace

void TextConsoleFeed(TextScreen& screen, TextConsoleState& state, std::string_view bytes) {
  using Mode = TextConsoleState::Mode;
  // The cursor belongs to the caller's screen and may hold other values on entry. The cell
  // arithmetic below needs it in range, and the later moves keep it there.
  screen.cursor_row = std::clamp(screen.cursor_row, 1, kTextScreenRows);
  screen.cursor_column = std::clamp(screen.cursor_column, 1, kTextColumns);
  for (unsigned char c : bytes) {
    switch (state.mode) {
      case Mode::kText:
        TextByte(screen, state, c);
        break;
      case Mode::kEscape:
        state.parameters.clear();
        if (c == '[')
          state.mode = Mode::kCsi;
        else if (c == ']')
          state.mode = Mode::kOsc;
        else if (c >= 0x20 && c <= 0x2F)
          state.mode = Mode::kEscape;  // an intermediate byte: the final one follows
        else
          state.mode = Mode::kText;
        break;
      case Mode::kCsi:
        // Bytes in this range end a sequence; those before it are its parameters.
        if (c >= 0x40 && c <= 0x7E) {
          ControlSequence(screen, state, static_cast<char>(c));
          state.mode = Mode::kText;
        } else if (c == 27) {
          // An ESC inside a sequence abandons it and begins a new one.
          state.mode = Mode::kEscape;
        } else if (state.parameters.size() < 32) {
          state.parameters.push_back(static_cast<char>(c));
        }
        break;
      case Mode::kOsc:
        // A window title and the like: up to the bell or ESC backslash.
        if (c == 7)
          state.mode = Mode::kText;
        else if (c == 27)
          state.mode = Mode::kOscEscape;
        break;
      case Mode::kOscEscape:
        // Only a backslash after ESC closes the string; another byte means the text goes on.
        state.mode = c == '\\' ? Mode::kText : Mode::kOsc;
        break;
    }
  }
  // Counted once per call, not per byte, and also when nothing visible changed.
  ++screen.changes;
}

// A key is one character byte, or a zero byte followed by a key code. Other shapes, the empty
// string included, give no bytes.
std::string TerminalBytesOfKey(std::string_view key) {
  if (key.size() == 1) {
    const auto c = static_cast<uint8_t>(key[0]);
    if (c == keys::kBackspace) return "\x7f";
    if (c >= 0x80) return Cp437ToUtf8(key);
    // ASCII characters, carriage return and control characters pass through unchanged.
    return std::string(key);
  }
  if (key.size() != 2 || key[0] != 0) return {};
  switch (static_cast<uint8_t>(key[1])) {
    case keys::kUp:
      return "\x1b[A";
    case keys::kDown:
      return "\x1b[B";
    case keys::kRight:
      return "\x1b[C";
    case keys::kLeft:
      return "\x1b[D";
    case keys::kHome:
      return "\x1b[H";
    case keys::kEnd:
      return "\x1b[F";
    case keys::kInsert:
      return "\x1b[2~";
    case keys::kDelete:
      return "\x1b[3~";
    case keys::kPageUp:
      return "\x1b[5~";
    case keys::kPageDown:
      return "\x1b[6~";
    default:
      return {};
  }
}

}  // namespace kz
