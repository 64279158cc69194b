#pragma once
// The printer utility (Ctrl-P): lists the directory's files and prints the
// ones the player names.

namespace kz {

struct Program;

void PrinterMenu(Program& program);

}  // namespace kz
