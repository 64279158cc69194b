// The 24- and 40-row terminal and the console panel's value fields.

#include "core/display_mode.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/capture.h"
#include "core/program.h"
#include "core/text.h"
#include "sound/sound.h"
#include "ui/graphics.h"

namespace kz {

namespace {

// Magenta by exclusive-or, which shows yellow on the cyan box.
constexpr int kPercentColourValue = 128 + 13;



constexpr int kPanelRows = 24;
constexpr int kFullRows = 40;

// "####%": four places, right-aligned, then the sign.
std::string PercentText(int percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%4d%%", percent);
  return text;
}

}  // namespace

void DrawGameNameField(Program& program) {
  Display& display = program.machine.display;
  display.FilledBox(128, 242, 218, 251, kCyan);
  const double x = (92.0 - 8.0 * static_cast<double>(program.GameName.size())) / 2.0 + 126.0;
  GraphicsPrint(display, 0, program.GameName, static_cast<int>(RoundEven(x)), 244, kBlue, kCyan, 8);
}

void DrawStardockField(Program& program) {
  Display& display = program.machine.display;
  display.FilledBox(231, 243, 271, 251, kCyan);
  GraphicsPrint(display, 0, program.vars[kStardockSectorVar], 237, 244, kYellow, kCyan, 8);
}

void DrawExploredField(Program& program, bool with_percent) {
  Display& display = program.machine.display;
  display.FilledBox(127, 270, 167, 280, kCyan);
  if (!with_percent) return;
  const int row = display.cursor_row();
  const int column = display.cursor_column();
  display.SetCursor(35, 16);
  display.PrintText(PercentText(program.universe.ExploredPercent), kPercentColourValue);
  display.SetCursor(row, column);
}

void RedrawStatusFields(Program& program) {
  if (program.terminal.TerminalRows != kPanelRows) return;
  Display& display = program.machine.display;
  const int row = display.cursor_row();
  const int column = display.cursor_column();

  display.FilledBox(128, 242, 218, 251, kCyan);
  const double name_x = (92.0 - 8.0 * static_cast<double>(program.GameName.size())) / 2.0 + 126.0;
  GraphicsPrint(display, 0, program.GameName, static_cast<int>(RoundEven(name_x)), 244, kBlue,
                kCyan, 8);

  display.FilledBox(231, 243, 271, 251, kCyan);
  GraphicsPrint(display, 0, program.vars[kStardockSectorVar], 237, 244, kYellow, kCyan, 8);

  GraphicsPrint(display, 0, program.vars[kLastMoveVar], 183, 272, kYellow, kCyan, 8);

  display.FilledBox(127, 270, 167, 280, kCyan);
  display.SetCursor(35, 16);
  display.PrintText(PercentText(program.universe.ExploredPercent), kPercentColourValue);

  display.FilledBox(580, 306, 614, 314, kCyan);
  GraphicsPrint(display, 0, program.vars[kLastTheftVar], 581, 307, kYellow, kCyan, 8);

  if (program.capture.CaptureOn == kCaptureOn)
    PressButton(program, kCaptureButton, kButtonPressedBorder, kButtonPressedShadow);
  if (program.capture.FlightMode != kFlightNone)
    PressButton(program, kRecorderButton, kButtonPressedBorder, kButtonPressedShadow);

  display.SetCursor(row, column);
}

void ToggleDisplayMode(Program& program) {
  Display& display = program.machine.display;
  TerminalState& terminal = program.terminal;
  if (terminal.TerminalRows == kPanelRows) {
    // The panel goes; the status line below it stays.
    display.FilledBox(0, 200, kScreenWidth - 1, 330, 0);
    terminal.TerminalRows = kFullRows;
    SprinkleStars(program, kScreenWidth, 112, 200, 50);
    return;
  }

  terminal.TerminalRows = kPanelRows;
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
  terminal.line_row = row;
  terminal.line_column = c;
}

}  // namespace kz
