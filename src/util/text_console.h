#pragma once
// The 80 x 25 text screen as the terminal of an outside program: the bytes
// the program writes are drawn there (UTF-8 shown in code page 437, the
// usual line controls, the few ANSI sequences a shell uses for the cursor,
// erasing and colours; any other sequence is skipped), and the player's keys
// are turned into the bytes a terminal would send.

#include <string>
#include <string_view>

#include "platform/display.h"

namespace kz {

struct TextConsoleState {
  enum class Mode { kText, kEscape, kCsi, kOsc, kOscEscape };
  Mode mode = Mode::kText;
  std::string parameters;  // of the control sequence being read
  std::string utf8;        // the bytes of a character not yet complete
  int utf8_length = 0;
  bool wrap_pending = false;  // the last column was written
};

void TextConsoleFeed(TextScreen& screen, TextConsoleState& state, std::string_view bytes);

// The bytes a key sends: characters in UTF-8, Enter as carriage return,
// Backspace as DEL, cursor and editing keys as ANSI sequences; other keys
// send nothing.
std::string TerminalBytesOfKey(std::string_view key);

}  // namespace kz
