#pragma once
// The two terminal sizes: 24 rows above the console panel, or 40 rows with
// the panel hidden; and the panel's value fields.

namespace kz {

struct Program;

// Switches between 24 and 40 terminal rows (Ctrl-Z).
void ToggleDisplayMode(Program& program);

// Redraws the console panel's value fields (game name, Stardock, last move,
// explored percentage, last theft, the capture and recorder buttons). Does
// nothing while the terminal has 40 rows.
void RedrawStatusFields(Program& program);

// Single value fields of the console, for the menus that cover part of it:
// the game name centred in its box, the Stardock sector, and the explored
// box with (when with_percent) the percentage. The text cursor is kept.
void DrawGameNameField(Program& program);
void DrawStardockField(Program& program);
void DrawExploredField(Program& program, bool with_percent);

}  // namespace kz
