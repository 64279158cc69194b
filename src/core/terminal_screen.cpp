// The terminal's screen: cells, erasing, clearing and scrolling, and the
// star field that fills what is cleared.

#include "core/terminal_screen.h"

#include "context/program.h"
#include "ui/console_layout.h"
#include "ui/graphics.h"

namespace kz {

// Column 80 is included; from column 81, where a full row leaves the cursor, the loop draws
// nothing.
void EraseToEndOfRow(Display& display, int row, int column, int attribute, int background) {
  for (int blank = column; blank <= kTerminalColumns; ++blank)
    DrawTerminalCell(display, row, blank, ' ', attribute, background);
}

void ClearTerminalScreen(Program& program) {
  // The fill includes bottom_y itself, so with the full rows it stops one pixel short of the
  // status bar.
  const int bottom_y = program.terminal.TerminalRows == kFullTerminalRows
                           ? console::kStatusBarTop - 1
                           : console::kTop;
  program.machine.display.FilledBox(0, 0, kScreenWidth - 1, bottom_y, 0);
  // Stars come after the fill, which would erase them; the strip starts at y 1 and ends 16 pixels
  // above bottom_y.
  SprinkleStars(program, kScreenWidth, bottom_y - 16, 1, 100);
  program.machine.display.SetCursor(1, 1);
}

void ScrollTerminalUp(Program& program) {
  const int rows = program.terminal.TerminalRows;
  ScrollWindow(program, 1, 1, rows, kTerminalColumns, 1, 0);
  // Sprinkled after the scroll, or the stars would move up with the text. With 24 rows the strip
  // is y 184 to 191, the freed row.
  SprinkleStars(program, kScreenWidth, 8, 8 * (rows - 1), 5);
}

void ShowUninterpretedText(Display& display, std::string_view text, int attribute) {
  display.PrintText(text, attribute & 15);
}

int StarColour(int c) {
  switch (c) {
    case 2:
    case 4:
    case 5:
      return 8;
    case 10:
    case 12:
    case 13:
      return 7;
    case 1:
    case 14:
      return 3;
    case 9:
      return 15;
    default:
      return c;
  }
}

void SprinkleStars(Program& program, int width, int height, int top_y, int count) {
  // Leaving here also draws no random numbers.
  if (program.config.SpaceGraphics != 1) return;
  for (int i = 0; i < count; ++i) {
    const int x = program.random.Below(width);
    const int y = program.random.Below(height) + top_y;
    // Below(14) + 1 gives 1 to 14, and StarColour maps none of these to 0, the background.
    const int c = StarColour(program.random.Below(14) + 1);
    PlotPixel(program.machine.display, 0, c, x, y);
  }
}

void ScrollWindow(Program& program, int top, int left, int bottom, int right, int lines,
                  int blank_attribute) {
  // The attribute only selects between two fills: 1 and 112 both give 7.
  program.machine.display.ScrollText(top, left, bottom, right, lines, blank_attribute != 0 ? 7 : 0);
}

}  // namespace kz
