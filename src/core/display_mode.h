#pragma once
// The two terminal sizes: 24 rows above the console panel, or 40 rows with
// the panel hidden; and the redraw of the panel's value fields (the single
// fields are drawn by ui/status_fields.h).

#include "ui/status_fields.h"

namespace kz {

struct Program;

// Switches between 24 and 40 terminal rows (Ctrl-Z).
void ToggleDisplayMode(Program& program);

// Redraws the console panel's value fields (game name, Stardock, last move,
// explored percentage, last theft, the capture and recorder buttons). Does
// nothing while the terminal has 40 rows.
void RedrawStatusFields(Program& program);

}  // namespace kz
