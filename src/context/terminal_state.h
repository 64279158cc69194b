#pragma once
// What the terminal keeps between bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "context/terminal_client.h"

namespace kz {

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

// TerminalRows with the console shown below the terminal, and without it.
inline constexpr int kConsoleTerminalRows = 24;
inline constexpr int kFullTerminalRows = 40;

struct TerminalState {
  // 24: the terminal above the console panel; 40: the full-height terminal.
  int TerminalRows = kConsoleTerminalRows;
  // True while the console panel is shown below the terminal.
  bool ConsoleShown() const { return TerminalRows == kConsoleTerminalRows; }
  // The bytes received since the last line feed, carriage returns excluded.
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

  // Received bytes come in bursts, numbered by DrainLine from 1: a burst
  // begins with the first byte after a drain that found nothing on the
  // line, so a board that never stops sending is one long burst.
  uint64_t receive_burst = 0;
  bool line_found_empty = true;  // the last drain found nothing waiting
  // True while DrainLine hands received bytes to the terminal.
  bool draining = false;
  // The last burst DrainLine took from the line: burst[burst_next ..
  // burst_end) are bytes not handed on yet (left only when handling a byte
  // threw; the next drain begins with them).
  std::vector<uint8_t> burst;
  size_t burst_next = 0;
  size_t burst_end = 0;

  // The listeners, told of every completed line in this order; installed
  // when the Program is built.
  std::vector<std::shared_ptr<TerminalClient>> clients;
};

}  // namespace kz
