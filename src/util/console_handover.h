#pragma once
// The screen around an outside program: the console is saved as the player
// sees it (the capture and recorder buttons shown released), the text screen
// takes over, and afterwards the graphics screen is built again with the
// saved console and a fresh star field above it.

#include "ui/graphics.h"

namespace kz {

struct Program;

struct ConsoleHandover {
  bool console = false;  // the console was shown below the terminal
  bool capture_on = false;
  bool recorder_on = false;
  ScreenBuffer panel;  // (0,200)-(639,349) as it was saved
};

ConsoleHandover HandOverConsole(Program& program);
// Back in graphics mode with the 80 x 43 text grid. hidden_star_rows is the
// height of the star field when the terminal covers the console.
void TakeBackConsole(Program& program, const ConsoleHandover& handover, int hidden_star_rows);

}  // namespace kz
