#pragma once
// The in-place editor of one text row of a list (the macro menu and the
// utility menu edit their entries with it), and the exclusive-or text writer
// it draws with.
//
// The text starts at the first column of the row; column k shows character
// k - first + 1. The cursor is a block written by exclusive-or, so writing
// it again at the same place removes it.

#include <string>
#include <string_view>

namespace kz {

class Display;
struct Program;

// Writes text from the text cursor's column on, one character per cell, so
// that on a background of colour background it shows in colour colour;
// writing it a second time removes it. The cursor is left on the last
// character's column.
void XorPrint(Display& display, std::string_view text, int colour, int background);

// What one key does to the edited text.
struct LineEdit {
  std::string text;
  int column = 0;  // the cursor's column
};
struct LineEditEffect {
  bool done = false;          // Enter: editing is over
  bool beep = false;          // a key the editor cannot honour, or the end of the field
  bool text_redrawn = false;  // the row is cleared and the text written again
  bool cursor_moved = false;  // the cursor is removed and shown again
};
// Applies one key: Backspace, Delete, the arrows, Home, End, a character of
// code 32 to 125, Enter; any other key does nothing. The field runs from
// first_column to last_column.
LineEditEffect LineEditKey(LineEdit& edit, std::string_view key, int first_column, int last_column);

// Edits text in place on text row row, starting with the cursor at column
// (which the caller has already shown) and returning it there; the keys are
// read with the console lights running while the console is shown, until
// Enter, which removes the cursor.
void LineEditor(Program& program, int row, int& column, std::string& text, int first_column,
                int last_column);

}  // namespace kz
