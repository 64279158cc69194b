#pragma once
// The console's value fields (the game name, the Stardock sector, the
// explored percentage): where they sit and how they are drawn, for start-up
// and for every screen that covers and then restores the console.

namespace kz {

struct Program;

// The explored percentage as the console shows it: magenta by exclusive-or,
// which is yellow on the cyan box.
inline constexpr int kPercentColourValue = 128 + 13;

// The game name centred in its field (the field is cleared first when
// clear is true).
void DrawGameNameField(Program& program, bool clear = true);
// The Stardock sector (%16), its field cleared first when clear is true.
void DrawStardockField(Program& program, bool clear = true);
// The empty box of the explored percentage.
void DrawExploredBox(Program& program);
// "####%" at text row 35, column 16; the terminal's cursor is kept.
void DrawExploredPercent(Program& program);

}  // namespace kz
