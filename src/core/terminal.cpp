// The terminal state: what the parser's characters, control bytes and
// sequences do to the cursor, the colours and the current line, and what
// the terminal's clients are told. The parser (terminal_parser.h) only
// collects bytes; the screen (terminal_screen.h) only draws.

#include "core/terminal.h"

#include <algorithm>

#include "base/text.h"
#include "context/program.h"
#include "core/terminal_parser.h"

namespace kz {

namespace {

// Lines of a flight recording carry this pair where a received line ended.
constexpr std::string_view kLineEndPair = "\n\r";

// Cursor moves from sequences are limited to the 25-row screen the board
// expects, whatever the terminal's height.
constexpr int kSequenceRows = 25;
constexpr int kColumns = kTerminalColumns;
// The most of a line that fits on one row.
constexpr size_t kRowLength = kTerminalColumns;

// Colour bits of the ANSI colours 30-37 and 40-47 in PC colour order.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kBrightBit = 8;
constexpr int kBlinkBit = 16;

// Each client is told in turn. The list is fixed when the Program is built,
// so it is walked in place: a copy per event would cost an allocation for
// every received line.
template <typename Event>
void TellClients(Program& program, Event event) {
  const std::vector<std::shared_ptr<TerminalClient>>& clients = program.terminal.clients;
  for (size_t i = 0; i < clients.size(); ++i) event(*clients[i]);
}

void ApplyRendition(TerminalState& t, int p) {
  switch (p) {
    case 0:
      t.TextAttribute = 7;
      t.BackColour = 0;
      break;
    case 1:
      t.TextAttribute |= kBrightBit;
      break;
    case 2:
      t.TextAttribute &= 23;
      break;
    case 5:
      t.TextAttribute |= kBlinkBit;
      break;
    case 7:
      t.TextAttribute = 0;
      t.BackColour = 7;
      break;
    case 8:
      t.TextAttribute = 0;
      t.BackColour = 0;
      break;
    default:
      if (p >= 30 && p <= 37) {
        t.TextAttribute = (t.TextAttribute & (kBrightBit | kBlinkBit)) | kAnsiToPc[p - 30];
      } else if (p >= 40 && p <= 47) {
        t.BackColour = kAnsiToPc[p - 40];
      }
      break;
  }
}

// The number a parameter starts with, read as ParseInt reads it (an
// optional minus, then digits, in 16 bits), and where the reading stopped.
// The bytes of a sequence are all above the blank, so there is nothing to
// skip; a text that starts with a blank or a control character is left to
// ParseInt itself.
int LeadingNumber(std::string_view text, size_t& end) {
  size_t i = 0;
  if (!text.empty() && static_cast<uint8_t>(text[0]) <= ' ') {
    end = 0;
    return ParseInt(text);
  }
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  uint16_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = static_cast<uint16_t>(value * 10 + (text[i] - '0'));
  end = i;
  if (negative) value = static_cast<uint16_t>(-value);
  return static_cast<int16_t>(value);
}

int LeadingNumber(std::string_view text) {
  size_t end = 0;
  return LeadingNumber(text, end);
}

// ESC [ p ; p ... m. An empty parameter list means 0; a list that ends in
// ";" has no parameter after it.
void SelectGraphicRendition(TerminalState& t, std::string_view buffer) {
  std::string_view params = buffer.empty() ? buffer : buffer.substr(1);
  if (params.empty()) {
    ApplyRendition(t, 0);
    return;
  }
  while (!params.empty()) {
    size_t end = 0;
    ApplyRendition(t, LeadingNumber(params, end));
    const size_t semicolon = params.find(';', end);
    if (semicolon == std::string_view::npos) break;
    params.remove_prefix(semicolon + 1);
  }
}

// A completed sequence: buffer holds what came between ESC and the final
// letter.
[[gnu::noinline]] void ActOnSequence(Program& program, char final_letter,
                                     const std::string& buffer) {
  TerminalState& t = program.terminal;
  Display& display = program.machine.display;
  const std::string_view after_bracket =
      buffer.empty() ? std::string_view() : std::string_view(buffer).substr(1);
  const int n = LeadingNumber(after_bracket);
  const int at_least_one = std::max(n, 1);
  const int row = display.cursor_row();
  const int column = display.cursor_column();

  switch (final_letter) {
    case 'A':
      display.SetCursor(std::max(row - at_least_one, 1), column);
      break;
    case 'B':
      display.SetCursor(std::min(row + at_least_one, kSequenceRows), column);
      break;
    case 'C':
      display.SetCursor(row, std::min(column + at_least_one, kColumns));
      break;
    case 'D':
      display.SetCursor(row, std::max(column - at_least_one, 1));
      break;
    case 'H':
    case 'f': {
      size_t semicolon = buffer.find(';');
      int new_column = semicolon == std::string::npos
                           ? 1
                           : LeadingNumber(std::string_view(buffer).substr(semicolon + 1));
      display.SetCursor(std::clamp(n, 1, kSequenceRows), std::clamp(new_column, 1, kColumns));
      break;
    }
    case 's':
      if (t.QuietMode == 0) {
        t.saved_row = row;
        t.saved_column = column;
      }
      break;
    case 'u':
      if (t.saved_row > 0) display.SetCursor(t.saved_row, t.saved_column);
      break;
    case 'J':
      ClearTerminalScreen(program);
      break;
    case 'K':
      // Blanks in the current colours from the cursor to the end of the row.
      EraseToEndOfRow(display, row, column, t.TextAttribute, t.BackColour);
      display.SetCursor(row, kColumns);
      break;
    case 'h':
    case 'l':
      break;
    case 'm':
      SelectGraphicRendition(t, buffer);
      break;
    default:
      // A sequence the terminal does not know is shown as it came, so the
      // player sees that something was sent.
      ShowUninterpretedText(display, buffer, t.TextAttribute);
      break;
  }
}

// While the game's computer prompt is active it prints lines wider than the
// screen; such a line is cut off, stored and scrolled away so that the
// screen does not fill with wrapped text.
[[gnu::noinline]] void CutLongLine(Program& program) {
  TerminalState& t = program.terminal;
  if (t.CurrentLine.size() <= kRowLength) return;
  Display& display = program.machine.display;
  const int r = display.cursor_row();
  const int c = display.cursor_column();
  TellClients(program, [&](TerminalClient& client) { client.CutLine(program, t.CurrentLine); });
  program.machine.NoteLineShown(t.CurrentLine);
  t.CurrentLine.assign(1, ' ');
  ScrollWindow(program, 1, 1, r, kColumns, 1, 0);
  if (t.long_line_flag == 0) {
    ScrollWindow(program, 1, 1, r, kColumns, 1, 0);
    t.long_line_flag = 1;
  }
  display.SetCursor(std::max(r - 1, 1), c);
}

// The long-line rule as a policy of the state: long lines wrap, unless a
// client asks for them to be cut (the watchers, while the computer prompt is
// active).
enum class LongLines { kWrap, kCut };

[[gnu::noinline]] LongLines LongLinePolicy(const Program& program) {
  for (const std::shared_ptr<TerminalClient>& client : program.terminal.clients)
    if (client->CutsLongLines(program)) return LongLines::kCut;
  return LongLines::kWrap;
}

inline void LongLineRule(Program& program) {
  // A line within the screen's width with no cut behind it is left alone
  // under either policy, so the clients are asked only past that.
  const TerminalState& t = program.terminal;
  if (t.long_line_flag == 0 && t.CurrentLine.size() <= kRowLength) return;
  if (LongLinePolicy(program) == LongLines::kWrap) {
    program.terminal.long_line_flag = 0;
    return;
  }
  CutLongLine(program);
}

[[gnu::noinline]] void TellEighthCharacter(Program& program) {
  TerminalState& t = program.terminal;
  TellClients(program,
              [&](TerminalClient& client) { client.EighthCharacter(program, t.CurrentLine); });
}

[[gnu::noinline]] void TellFifteenthCharacter(Program& program) {
  TerminalState& t = program.terminal;
  TellClients(program,
              [&](TerminalClient& client) { client.FifteenthCharacter(program, t.CurrentLine); });
}

// The display's cursor becomes the terminal's; a cursor below the
// terminal's last row scrolls the terminal up by one and goes to the start
// of that row.
void KeepCursorInTerminal(Program& program) {
  TerminalState& t = program.terminal;
  Display& display = program.machine.display;
  t.line_row = display.cursor_row();
  t.line_column = display.cursor_column();
  if (t.line_row > t.TerminalRows) {
    ScrollTerminalUp(program);
    display.SetCursor(t.TerminalRows, 1);
    t.line_row = t.TerminalRows;
    t.line_column = 1;
  }
}

void LineFeed(Program& program) {
  TerminalState& t = program.terminal;
  Display& display = program.machine.display;
  if (t.QuietMode == 0) {
    display.SetCursor(display.cursor_row() + 1, 1);
    TellClients(program,
                [&](TerminalClient& client) { client.CompletedLine(program, t.CurrentLine); });
  } else {
    TellClients(program, [&](TerminalClient& client) {
      client.QuietLine(program, t.QuietMode, t.CurrentLine);
    });
    t.line_row = std::min(t.line_row, t.TerminalRows);
    display.SetCursor(t.line_row, t.line_column);
  }
  KeepCursorInTerminal(program);
  program.machine.NoteLineShown(t.CurrentLine);
  t.CurrentLine.clear();
}

}  // namespace

void DrawTerminalChar(Program& program, uint8_t character, std::string& line, int foreground,
                      int background, int mode, int& row, int& column) {
  Display& display = program.machine.display;
  if (character == kTerminalBackspace) {
    row = display.cursor_row();
    column = display.cursor_column();
    if (column != 1) {
      --column;
      character = ' ';
    }
    if (!line.empty()) line.pop_back();
    DrawTerminalCell(display, row, column, character, foreground, background);
  } else {
    if (line.size() < kLineLengthLimit) line.push_back(static_cast<char>(character));
    if (mode == 0)
      DrawAtCursor(display, program.terminal.TerminalRows, character, foreground, background, row,
                   column);
  }
  WrapAfterLastColumn(row, column);
}

void TerminalNewLine(Program& program) {
  Display& display = program.machine.display;
  display.SetCursor(display.cursor_row() + 1, 1);
  KeepCursorInTerminal(program);
}

namespace {

// A line feed, a carriage return, a backspace, or any byte while the
// terminal only collects.
[[gnu::noinline]] void UncommonByte(Program& program, uint8_t b) {
  TerminalState& t = program.terminal;
  if (b == kTerminalLineFeed) {
    LineFeed(program);
  } else if (b == kTerminalCarriageReturn) {
    // Carriage returns are dropped: the line feed alone ends a line and
    // returns to column 1.
  } else {
    DrawTerminalChar(program, b, t.CurrentLine, t.TextAttribute, t.BackColour, t.QuietMode,
                     t.line_row, t.line_column);
    if (t.QuietMode == 0 && t.CurrentLine.size() == 8) TellEighthCharacter(program);
    if (t.QuietMode == 0 && t.CurrentLine.size() == 15) TellFifteenthCharacter(program);
    program.machine.display.SetCursor(t.line_row, t.line_column);
  }
}

// What the parser hands over. Kept small, since the line hands the bytes
// over one per call: what is rare (the end of a sequence, a line feed, the
// computer prompt's long lines, the eighth character) is called out of line.
struct StateEvents {
  Program& program;

  void Sequence(char final_letter, const std::string& collected) {
    ActOnSequence(program, final_letter, collected);
  }

  void Control(uint8_t b) {
    LongLineRule(program);
    UncommonByte(program, b);
  }

  // The common case, as DrawTerminalChar does it for a character drawn.
  void Text(uint8_t b) {
    LongLineRule(program);
    TerminalState& t = program.terminal;
    if (t.QuietMode != 0) [[unlikely]] {
      UncommonByte(program, b);
      return;
    }
    Display& display = program.machine.display;
    std::string& line = t.CurrentLine;
    if (line.size() < kLineLengthLimit) line.push_back(static_cast<char>(b));
    int row = 0;
    int column = 0;
    DrawAtCursor(display, t.TerminalRows, b, t.TextAttribute, t.BackColour, row, column);
    WrapAfterLastColumn(row, column);
    t.line_row = row;
    t.line_column = column;
    if (line.size() == 8)
      TellEighthCharacter(program);
    else if (line.size() == 15)
      TellFifteenthCharacter(program);
    display.SetCursor(t.line_row, t.line_column);
  }
};

inline void FeedByte(Program& program, uint8_t b) {
  StateEvents events{program};
  ParseTerminalByte(program.terminal, b, events);
}

// The bytes of a played-back line, out of line: TerminalFeed then holds a
// single copy of the byte's path, the one a received byte takes, and the
// compiler keeps that copy's drawing in registers.
[[gnu::noinline]] void FeedBytes(Program& program, std::string_view text) {
  for (unsigned char b : text) FeedByte(program, b);
}

}  // namespace

void TerminalFeed(Program& program, std::string_view text) {
  if (text.size() == 1) {
    FeedByte(program, static_cast<uint8_t>(text[0]));
    return;
  }
  if (text.size() > 2) {
    size_t pair = text.find(kLineEndPair);
    if (pair != std::string_view::npos) text.remove_prefix(pair + 1);
  }
  FeedBytes(program, text);
}

}  // namespace kz
