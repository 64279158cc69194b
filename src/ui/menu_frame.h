#pragma once
// The frame every menu and screen opens in: it presses its console button,
// saves the area it covers and the cursor, and on every way out (a key,
// Escape, an error, an exception) puts the area, the cursor and the button
// back. A menu's body is then only its keys and its drawing.

#include <optional>

#include "context/screen_buffer.h"

namespace kz {

struct Program;

struct FrameArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct MenuFrameLayout {
  // The console button shown pressed while the frame is open; kNoButton for
  // a screen that has none.
  static constexpr int kNoButton = -1;
  int button = kNoButton;
  // Saved on opening, drawn back on leaving.
  FrameArea saved;
  // Cleared in black before the saved area comes back (bottom -1: nothing).
  FrameArea cleared{0, 0, 0, -1};
  // The status line is cleared on leaving.
  bool clear_status_line = false;
};

class MenuFrame {
 public:
  // The saved area goes into `buffer` when given (the program's own screen
  // buffer), else into the frame's.
  MenuFrame(Program& program, const MenuFrameLayout& layout, ScreenBuffer* buffer = nullptr);
  MenuFrame(const MenuFrame&) = delete;
  MenuFrame& operator=(const MenuFrame&) = delete;
  ~MenuFrame();

  // Puts everything back now; the destructor then does nothing.
  void Close();
  // The whole screen was rebuilt underneath (a command ran on the text
  // screen): nothing of the old one is put back.
  void Dismiss() { closed_ = true; }
  // The console was shown when the frame opened.
  bool console() const { return console_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }

 private:
  Program& program_;
  MenuFrameLayout layout_;
  ScreenBuffer own_buffer_;
  ScreenBuffer& buffer_;
  bool console_;
  int cursor_row_;
  int cursor_column_;
  int exceptions_at_open_;
  bool closed_ = false;
};

}  // namespace kz
