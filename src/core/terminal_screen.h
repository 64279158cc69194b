#pragma once
// The terminal's screen, its third part: what the terminal state decides to
// show is drawn here, on page 0 of the display, in 8-pixel cells of 80
// columns. Rows and columns count from 1. The cursor is the display's own
// (everything the program prints lands at it), so the screen reads it too.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/display.h"

namespace kz {

struct Program;

inline constexpr int kTerminalColumns = 80;

// The one routine that draws a received character: the glyph in the cell at
// row and column, opaque, in the attribute's colour on the background.
// Characters are drawn steady: the blink bit is kept in the attribute but
// not shown.
inline void DrawTerminalCell(Display& display, int row, int column, uint8_t glyph, int attribute,
                             int background) {
  display.DrawGlyph(0, 8 * (column - 1), 8 * (row - 1), glyph, attribute & 15, background);
}

// Draws the glyph at the display's cursor (its row limited to the
// terminal's last, rows) and gives the cell after it: row and column are
// where the character went, column one on.
inline void DrawAtCursor(Display& display, int rows, uint8_t glyph, int attribute, int background,
                         int& row, int& column) {
  row = std::min(display.cursor_row(), rows);
  column = display.cursor_column();
  DrawTerminalCell(display, row, column, glyph, attribute, background);
  ++column;
}

// After column 80 comes column 1 of the next row.
inline void WrapAfterLastColumn(int& row, int& column) {
  if (column == kTerminalColumns + 1) {
    column = 1;
    ++row;
  }
}

// Blanks in the given colours from column to the end of the row.
void EraseToEndOfRow(Display& display, int row, int column, int attribute, int background);

// Clears the terminal (24 or 40 rows) to a fresh star field; the cursor
// goes to the top left.
void ClearTerminalScreen(Program& program);

// Scrolls the terminal's rows up by one; the freed last row gets its stars.
void ScrollTerminalUp(Program& program);

// Text the terminal does not interpret (an unknown sequence), printed at the
// cursor as it came.
void ShowUninterpretedText(Display& display, std::string_view text, int attribute);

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
