#pragma once
// The main screen: the console in the lower part (function-key buttons, the
// control-key block, the planet, the status fields, the console lights, the
// location panel and the status bar) and the striped start-up picture above.

#include "ui/console_layout.h"

namespace kz {

struct Program;

// Builds the whole main screen on page 0 while page 1 is shown, loads the
// sprites on the way and captures the planet into PlanetImage, then shows
// page 0. Leaves the 80 x 43 text grid and page 0 shown and drawn on.
void DrawMainScreen(Program& program);

// Lights console light 1..10 (1 to 5 on the upper row, 6 to 10 on the lower)
// in a random colour other than light grey.
void DrawConsoleLight(Program& program, int light);

}  // namespace kz
