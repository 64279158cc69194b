// The 24- and 40-row terminal and the redraw of the console panel's fields.

#include "core/display_mode.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/text.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/terminal.h"
#include "core/terminal_control.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_layout.h"
#include "ui/graphics.h"
#include "ui/status_fields.h"

namespace kz {

namespace {

constexpr int kPanelRows = kConsoleTerminalRows;
constexpr int kFullRows = kFullTerminalRows;

}  // namespace

void RedrawStatusFields(Program& program) {
  if (!program.terminal.ConsoleShown()) return;
  Display& display = program.machine.display;
  CursorGuard cursor(display);

  DrawGameNameField(program);
  DrawStardockField(program);

  GraphicsPrint(display, 0, program.vars[kLastMoveVar], console::kLastPathTextX,
                console::kLastPathTextY, kYellow, kCyan, 8);

  DrawExploredField(program, true);

  const console::Rect& theft = console::kTheftField;
  display.FilledBox(theft.left, theft.top, theft.right, theft.bottom, kCyan);
  GraphicsPrint(display, 0, program.vars[kLastTheftVar], console::kTheftTextX, console::kTheftTextY,
                kYellow, kCyan, 8);

  if (program.capture.CaptureOn)
    PressButton(program, kCaptureButton, kButtonPressedBorder, kButtonPressedShadow);
  if (program.capture.FlightMode != kFlightNone)
    PressButton(program, kRecorderButton, kButtonPressedBorder, kButtonPressedShadow);

  cursor.Restore();
}

void ToggleDisplayMode(Program& program) {
  Display& display = program.machine.display;
  TerminalState& terminal = program.terminal;
  if (terminal.TerminalRows == kPanelRows) {
    // The panel goes; the status line below it stays.
    display.FilledBox(0, console::kTop, kScreenWidth - 1, console::kStatusBarTop - 1, 0);
    SetTerminalRows(terminal, kFullRows);
    SprinkleStars(program, kScreenWidth, 112, 200, 50);
    return;
  }

  SetTerminalRows(terminal, kPanelRows);
  const int r = display.cursor_row();
  const int c = display.cursor_column();
  // The text that stays visible is the strip of rows that ends at the
  // cursor's row, so the cursor keeps its line.
  if (r > kPanelRows)
    program.screen_buffer.Save(display, 0, 8 * r - 192, kScreenWidth - 1, 8 * r);
  else
    program.screen_buffer.Save(display, 0, 0, kScreenWidth - 1, 200);
  // The second page holds the panel as start-up drew it.
  display.CopyPage1ToPage0();
  RedrawStatusFields(program);
  program.screen_buffer.Restore(display, 0, 0);
  const int row = std::max(std::min(r, kPanelRows), 1);
  display.SetCursor(row, c);
  MoveTerminalCursor(terminal, row, c);
}

}  // namespace kz
