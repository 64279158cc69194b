#pragma once
// The player's macros: the .mac files of the current directory and the
// macros kept in "kzmacros.fil".

namespace kz {

struct Program;

// Fills the table of the player's macros (at start-up and when the macro
// menu opens).
void LoadMacroTable(Program& program);

}  // namespace kz
