#pragma once
// The "SHIP CONTROL CENTER" screen (F2): the fleet list and the ship
// settings %20 - %22.

namespace kz {

struct Program;

void ShipControl(Program& program);

}  // namespace kz
