#pragma once
// The drawing layer every screen shares: cell text at any pixel position,
// the raised panels and framed boxes, single pixels, palette registers, the
// status line, the screen save buffer, and the two small system routines
// FileExists and WaitTicks.

#include <cstdint>
#include <string_view>
#include <vector>

#include "context/screen_buffer.h"
#include "platform/display.h"
#include "ui/console_layout.h"

namespace kz {

class Dos;
class Machine;

// Draws the text's characters as opaque 8-pixel-wide cells of the cell height
// in force, on page 0, starting at (x, y) and moving `advance` pixels per
// character; returns the x that would follow the last character. Not
// clipped. rop is always 0 (replace).
int GraphicsPrint(Display& display, int rop, std::string_view text, int x, int y, int fg, int bg,
                  int advance);

// One pixel on page 0.
void PlotPixel(Display& display, int rop, int colour, int x, int y);

void SetPaletteRegister(Display& display, int reg, int display_colour);

// A raised panel over (x, y)-(x + w, y + h): 3-pixel face-coloured bevels on
// the top and left, shadow-coloured ones on the bottom and right, centre
// inside.
void DrawBevelPanel(Display& display, int x, int y, int w, int h, int face, int shadow, int centre);

// A filled box over (x, y)-(x + w, y + h) with a border, a shadow along its
// bottom and right edges and, when outline is 1, a dark grey ring one pixel
// outside.
void DrawFramedBox(Display& display, int x, int y, int w, int h, int border, int shadow, int fill,
                   int outline);

// Fills the status line with light blue.
void ClearStatusLine(Display& display);

bool FileExists(const Dos& dos, std::string_view name);

// Returns after n timer ticks (counted on the low 8 bits of the tick count),
// sleeping meanwhile and keeping the window alive.
void WaitTicks(Machine& machine, int n);
// The terminal's cursor, noted by whoever draws elsewhere (a menu, a
// watcher's panel, a status field) and put back when the drawing is done:
// at Restore or, at the latest, when the guard goes out of scope.
class CursorGuard {
 public:
  explicit CursorGuard(Display& display)
      : display_(display), row_(display.cursor_row()), column_(display.cursor_column()) {}
  CursorGuard(const CursorGuard&) = delete;
  CursorGuard& operator=(const CursorGuard&) = delete;
  ~CursorGuard() { Restore(); }
  void Restore() {
    if (restored_) return;
    display_.SetCursor(row_, column_);
    restored_ = true;
  }
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  Display& display_;
  int row_;
  int column_;
  bool restored_ = false;
};

}  // namespace kz
