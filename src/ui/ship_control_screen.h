#pragma once
// The "SHIP CONTROL CENTER" screen (F2): x 70..570, y 0..201.

namespace kz {

struct Program;

void DrawShipControl(Program& program);

// The "Nearby Ships" button, raised or pressed, with its label.
void DrawNearbyShipsButton(Program& program, bool pressed);

}  // namespace kz
