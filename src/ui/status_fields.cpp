#include "ui/status_fields.h"

#include <string>

#include "base/text.h"
#include "context/program.h"
#include "ui/graphics.h"

namespace kz {

void DrawGameNameField(Program& program, bool clear) {
  Display& display = program.machine.display;
  if (clear) display.FilledBox(128, 242, 218, 251, kCyan);
  const double x = (92.0 - 8.0 * static_cast<double>(program.GameName.size())) / 2.0 + 126.0;
  GraphicsPrint(display, 0, program.GameName, static_cast<int>(RoundEven(x)), 244, kBlue, kCyan, 8);
}

void DrawStardockField(Program& program, bool clear) {
  Display& display = program.machine.display;
  if (clear) display.FilledBox(231, 243, 271, 251, kCyan);
  // A five-digit sector starts 4 pixels further left, so it ends inside the
  // field.
  const std::string& sector = program.vars[kStardockSectorVar];
  GraphicsPrint(display, 0, sector, sector.size() > 4 ? 233 : 237, 244, kYellow, kCyan, 8);
}

void DrawExploredField(Program& program, bool with_percent) {
  Display& display = program.machine.display;
  display.FilledBox(127, 270, 167, 280, kCyan);
  if (!with_percent) return;
  const CursorGuard cursor(display);
  display.SetCursor(35, 16);
  display.PrintText(RightAlign(std::to_string(program.universe.ExploredPercent), 4) + "%",
                    kPercentColourValue);
}

}  // namespace kz
