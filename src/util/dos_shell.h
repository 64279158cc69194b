#pragma once
// The DOS shell (F9) and the utility menu of stored commands (F10).

namespace kz {

struct Program;

void DosShell(Program& program);
// carrier_flag becomes 1 when a command was run and the carrier is present
// afterwards, so that the caller sends a carriage return to the game.
void UtilityMenu(Program& program, int& carrier_flag);

}  // namespace kz
