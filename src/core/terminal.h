#pragma once
// The terminal: what the game sends, shown in the upper part of the graphics
// screen. TerminalFeed interprets the few ANSI sequences the game and the
// board use, draws the characters and assembles the received line; each
// completed line, and a line that reaches eight characters before it is
// complete, is reported to the installed TerminalClients (the watchers, the
// capture file, the scroll-back and the download capture, in that order).
//
// Three parts: the parser of the byte stream (terminal_parser.h) hands
// characters, control bytes and sequences to the terminal state (here:
// cursor, colours, modes, the current line, the long-line rule), which has
// the screen (terminal_screen.h) draw what it shows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "context/terminal_state.h"
#include "core/terminal_screen.h"

namespace kz {

struct Program;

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

}  // namespace kz
