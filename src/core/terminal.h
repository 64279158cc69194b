#pragma once
// The terminal: what the game sends, shown in the upper part of the graphics
// screen. TerminalFeed interprets the few ANSI sequences the game and the
// board use, draws the characters and assembles the received line; each
// completed line, and a line that reaches eight characters before it is
// complete, is reported to the installed TerminalClients (the watchers, the
// capture file, the scroll-back and the download capture, in that order).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/terminal_client.h"

namespace kz {

struct Program;

// QuietMode values: bytes are only collected into CurrentLine.
inline constexpr int kQuietBuiltInMacro = 5;
inline constexpr int kQuietScan = 6;
inline constexpr int kQuietDownload = 12;

// The most of one received line the terminal keeps. The game's lines are at
// most a few hundred characters; the watchers read their beginnings, the
// screen shows 80 columns and the long-line rule cuts the computer's wide
// lines at 81. A line that runs on longer (a board that never sends a line
// feed) is still drawn, but only its first bytes are kept for the watchers,
// the capture and the scroll-back, so the memory it takes stays bounded.
inline constexpr size_t kLineLengthLimit = 1024;

struct TerminalState {
  // 24: the terminal above the console panel; 40: the full-height terminal.
  int TerminalRows = 24;
  // The bytes received since the last line feed, carriage returns excluded;
  // at most kLineLengthLimit of them.
  std::string CurrentLine;
  // 0: bytes are drawn and lines are watched, captured and stored; any other
  // value: bytes are only collected (see the kQuiet constants).
  int QuietMode = 0;
  // Bits 0-2 colour, bit 3 bright, bit 4 blink.
  int TextAttribute = 7;
  int BackColour = 0;  // 0..7

  // 0 normal, -1 inside an escape sequence.
  int escape_state = 0;
  // The bytes after ESC, without the final letter.
  std::string escape_buffer;
  // The cursor as the terminal last left it.
  int line_row = 1;
  int line_column = 1;
  // Position saved by ESC [ s; row 0 = nothing saved.
  int saved_row = 0;
  int saved_column = 0;
  // 1 once an overlong computer-prompt line has scrolled the terminal twice.
  int long_line_flag = 0;

  // The listeners, told of every completed line in this order; installed
  // when the Program is built.
  std::vector<std::shared_ptr<TerminalClient>> clients;

  // Optional observer of the terminal's outgoing calls, for tests and
  // diagnostics: called just before each call with the event name
  // ("line", "capture", "scrollback", "prompt", "download", "animation") and
  // the text passed on.
  std::function<void(std::string_view event, const std::string& text)> probe;
};

// Processes every byte of text in order. A whole played-back line may be
// given at once; received bytes come one per call.
void TerminalFeed(Program& program, std::string_view text);

// Moves the cursor to column 1 of the next row, scrolling the terminal as a
// received line feed does when that row is below the terminal, so that a
// line the program prints itself lands inside the terminal.
void TerminalNewLine(Program& program);

// Draws one received character into the terminal and adds it to line (a
// backspace removes the last character instead). mode is QuietMode: any mode
// other than 0 only collects. row and column are where the terminal's cursor
// stands afterwards.
void DrawTerminalChar(Program& program, uint8_t character, std::string& line, int foreground,
                      int background, int mode, int& row, int& column);

// Scrolls the text rectangle (rows and columns from 1, inclusive) up by
// lines > 0 or down by -lines, or blanks it for 0. Freed rows are filled with
// colour 7 when blank_attribute is non-zero, else with 0.
void ScrollWindow(Program& program, int top, int left, int bottom, int right, int lines,
                  int blank_attribute);

// Plots count stars at random in the strip of the given width and height
// starting at top_y, when SpaceGraphics is 1.
void SprinkleStars(Program& program, int width, int height, int top_y, int count);

// The colour a star of random colour c (1..14) is drawn in.
int StarColour(int c);

}  // namespace kz
