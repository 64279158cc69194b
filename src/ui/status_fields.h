#pragma once
// The console's value fields (the game name, the Stardock sector, the
// explored percentage): where they sit and how they are drawn, for start-up
// and for every screen that covers and then restores part of the console.

namespace kz {

struct Program;

// The explored percentage as the console shows it: magenta by exclusive-or,
// which is yellow on the cyan box.
inline constexpr int kPercentColourValue = 128 + 13;

// The game name centred in its box (the box is cleared first when clear is
// true; start-up draws onto the fresh console).
void DrawGameNameField(Program& program, bool clear = true);
// The Stardock sector (%16), likewise.
void DrawStardockField(Program& program, bool clear = true);
// The explored box, cleared, with (when with_percent) "####%" at text row
// 35, column 16. The terminal's cursor is kept.
void DrawExploredField(Program& program, bool with_percent);

}  // namespace kz
