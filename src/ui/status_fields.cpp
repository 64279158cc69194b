/*
 * Paints the console's value boxes from the program's current state. The game name and the
 * Stardock sector are placed by pixel, while the explored percentage is printed through the text
 * cursor. Nothing is remembered between calls, so a screen that covered a box can simply draw it
 * again.
 */
#include "ui/status_fields.h"

#include <string>

#include "base/text.h"
#include "context/program.h"
#include "ui/console_layout.h"
#include "ui/graphics.h"

namespace kz {

void DrawGameNameField(Program& program, bool clear) {
  Display& display = program.machine.display;
  const console::Rect& field = console::kGameNameField;
  if (clear) display.FilledBox(field.left, field.top, field.right, field.bottom, kCyan);
  // Each character is 8 pixels wide, so a 10-character name leaves the width less 80, half of it
  // on either side.
  const double x =
      (console::kGameNameCentreWidth - 8.0 * static_cast<double>(program.GameName.size())) / 2.0 +
      console::kGameNameCentreLeft;
  GraphicsPrint(display, 0, program.GameName, static_cast<int>(RoundEven(x)),
                console::kGameNameTextY, kBlue, kCyan, 8);
}

void DrawStardockField(Program& program, bool clear) {
  Display& display = program.machine.display;
  const console::Rect& field = console::kStardockField;
  if (clear) display.FilledBox(field.left, field.top, field.right, field.bottom, kCyan);
  // A five-digit sector starts 4 pixels further left, so it ends inside the
  // field.
  const std::string& sector = program.vars[kStardockSectorVar];
  GraphicsPrint(display, 0, sector,
                sector.size() > 4 ? console::kStardockTextX - 4 : console::kStardockTextX,
                console::kStardockTextY, kYellow, kCyan, 8);
}

void DrawExploredField(Program& program, bool with_percent) {
  Display& display = program.machine.display;
  const console::Rect& field = console::kExploredField;
  // The percentage is drawn by exclusive-or, so old digits left in the box would mix with the new
  // ones.
  display.FilledBox(field.left, field.top, field.right, field.bottom, kCyan);
  if (!with_percent) return;
  const CursorGuard cursor(display);
  display.SetCursor(console::kExploredTextRow, console::kExploredTextColumn);
  // Padding to four places keeps the percent sign in the same cell: 7 and 100 both end in column
  // 20.
  display.PrintText(RightAlign(std::to_string(program.universe.ExploredPercent), 4) + "%",
                    kPercentColourValue);
}

}  // namespace kz
